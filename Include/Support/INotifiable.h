#ifndef ORVEX_SUPPORT_INOTIFIABLE_H
#define ORVEX_SUPPORT_INOTIFIABLE_H

namespace Orvex
{
namespace Support
{
    /// A listener told that something happened (for a Thread: its body ended).
    class INotifiable
    {
    public:
        virtual ~INotifiable()
        {
        }

        virtual void Notify() = 0;
    };
}
}

#endif
