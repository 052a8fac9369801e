// Null-tolerant delete functions.
#ifndef ORVEX_SUPPORT_CHECKEDDELETE_H
#define ORVEX_SUPPORT_CHECKEDDELETE_H

namespace Orvex { namespace Support {

template <class T>
inline void orvex_checked_delete(const T* in_object)
{
    static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
    if (in_object)
    {
        delete in_object;
    }
}

template <class T>
inline void orvex_checked_array_delete(const T* in_array)
{
    static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
    if (in_array)
    {
        delete[] in_array;
    }
}

}}

#endif
