// A source of one long value, delivered piece by piece on request.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_DATASOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_DATASOURCE_H

#include <cstdint>

namespace Orvex { namespace Support {

class DataRequest;

class DataSource
{
public:
    virtual ~DataSource() {}

    // Fills the request's holder with the bytes from the request's offset, at most its maximum
    // size (-1: all that remain), and returns the number of bytes from that offset to the end of
    // the value (the piece included), or SQL_NO_TOTAL when unknown. A default value marks the
    // request default and returns 0; a NULL value sets the holder NULL and returns 0.
    virtual std::int64_t RetrieveData(DataRequest& io_request) = 0;
};

}} // namespace Orvex::Support

#endif
