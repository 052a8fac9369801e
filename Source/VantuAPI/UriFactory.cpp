#include "UriFactory.h"

using Orvex::DriverSupport::Uri;

namespace Orvex {
namespace VantuApi {

namespace {

bool Stops(const std::string& in_text, UriFactory::Position in_position)
{
    return in_text.empty() || in_position == std::string::npos || in_position >= in_text.size();
}

} // namespace

Uri UriFactory::ParseUri(const std::string& in_text)
{
    Uri uri;
    Position position = 0;
    position = ParseScheme(uri, in_text, position);
    position = ParseAuthority(uri, in_text, position);
    position = ParsePath(uri, in_text, position);
    position = ParseQuery(uri, in_text, position);
    ParseFragment(uri, in_text, position);
    return uri;
}

UriFactory::Position UriFactory::ParseScheme(Uri& io_uri, const std::string& in_text, Position in_position)
{
    if (Stops(in_text, in_position))
    {
        return std::string::npos;
    }
    const Position colon = in_text.find(':', in_position);
    if (colon == std::string::npos)
    {
        return in_position;
    }
    // Text that ends in the colon, such as "abc:", is a scheme and nothing else.
    if (colon + 1 == in_text.size())
    {
        io_uri.SetScheme(in_text.substr(in_position, colon - in_position));
        return std::string::npos;
    }
    // A colon counts only when "//" follows, so "host:80/x" yields no scheme and parsing goes on
    // from the same position.
    if (in_text.compare(colon + 1, 2, "//") == 0)
    {
        io_uri.SetScheme(in_text.substr(in_position, colon - in_position));
        return colon + 1;
    }
    return in_position;
}

UriFactory::Position UriFactory::ParseAuthority(Uri& io_uri, const std::string& in_text, Position in_position)
{
    if (Stops(in_text, in_position))
    {
        return std::string::npos;
    }
    const Position marker = in_text.find("//", in_position);
    if (marker == std::string::npos || marker + 2 >= in_text.size())
    {
        return in_position;
    }
    // The search starts behind the marker, whose own slashes would otherwise match.
    Position end = in_text.find('/', marker + 2);
    if (end == std::string::npos)
    {
        end = in_text.find('?', marker + 2);
    }
    if (end == std::string::npos)
    {
        end = in_text.find('#', marker + 2);
    }
    const std::string text =
        (end == std::string::npos) ? in_text.substr(marker) : in_text.substr(marker, end - marker);
    Uri::Authority authority;
    authority.ParseAuthority(text, 0);
    io_uri.SetAuthority(authority);
    return end;
}

UriFactory::Position UriFactory::ParsePath(Uri& io_uri, const std::string& in_text, Position in_position)
{
    if (Stops(in_text, in_position))
    {
        return std::string::npos;
    }
    Position start = in_text.find('/', in_position);
    if (start == std::string::npos)
    {
        // With no slash left there is no path, but "//host?q" still needs its query parsed, so the
        // position is kept.
        return in_position;
    }
    // Repeated leading slashes collapse into the last one of the run.
    while (start + 1 < in_text.size() && in_text[start + 1] == '/')
    {
        // For "//a//b" the authority ends at 3, this moves the start to 4, and the path is "/b".
        ++start;
    }
    Position end = in_text.find('?', start);
    if (end == std::string::npos)
    {
        end = in_text.find('#', start);
    }
    const std::string path = (end == std::string::npos) ? in_text.substr(start) : in_text.substr(start, end - start);
    io_uri.ParsePath(path, 0);
    return end;
}

UriFactory::Position UriFactory::ParseQuery(Uri& io_uri, const std::string& in_text, Position in_position)
{
    if (Stops(in_text, in_position))
    {
        return std::string::npos;
    }
    const Position mark = in_text.find('?', in_position);
    // A '?' as the last character sets no query.
    if (mark == std::string::npos || mark + 1 == in_text.size())
    {
        return in_position;
    }
    const Position hash = in_text.find('#', mark + 1);
    const std::string text = (hash == std::string::npos) ? in_text.substr(mark) : in_text.substr(mark, hash - mark);
    Uri::Query query;
    query.ParseQuery(text, 0);
    io_uri.SetQuery(query);
    // The position of the '#' itself is returned, because ParseFragment searches for it again;
    // without one, npos ends the parse.
    return hash;
}

UriFactory::Position UriFactory::ParseFragment(Uri& io_uri, const std::string& in_text, Position in_position)
{
    if (Stops(in_text, in_position))
    {
        return std::string::npos;
    }
    const Position hash = in_text.find('#', in_position);
    // A lone '#' at the end sets no fragment.
    if (hash == std::string::npos || hash + 1 == in_text.size())
    {
        return std::string::npos;
    }
    io_uri.ParseFragment(in_text.substr(hash), 0);
    return std::string::npos;
}

} // namespace VantuApi
} // namespace Orvex
