#ifndef ORVEX_SUPPORT_NONDELETER_H
#define ORVEX_SUPPORT_NONDELETER_H

namespace Orvex
{
namespace Support
{
    /// A deallocator that never frees: for holders of objects that live until the process ends or
    /// that another owner frees.
    struct NonDeleter
    {
        template <class T>
        void operator()(T*) const
        {
        }
    };
}
}

#endif
