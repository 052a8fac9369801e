// INTERIM: a minimal declaration of the data-engine interface, kept here until the catalog layer
// provides its own header; then this file goes and its includes point there.
#pragma once

namespace Orvex {
namespace DSI {

// The data engine of one statement: prepares its SQL and makes its catalog results.
class IDataEngine
{
public:
    virtual ~IDataEngine() {}
};

} // namespace DSI
} // namespace Orvex
