// A minimal non-owning view of a contiguous sequence.
#ifndef ORVEX_SUPPORT_TCB_SPAN_H
#define ORVEX_SUPPORT_TCB_SPAN_H

#include <cstddef>
#include <utility>

namespace orvex_thirdparty_tcb {

// Pairs a pointer with an element count over storage owned elsewhere, so that storage must outlive
// the view, and copies of a view share the same elements. Arrays, containers and spans of a
// convertible element type turn into it implicitly. Element access and subspan do no range check,
// so callers keep indexes within size().
template <class T>
class span
{
public:
    typedef T element_type;
    typedef std::size_t size_type;
    typedef T* iterator;

    constexpr span() noexcept : m_data(nullptr), m_size(0) {}
    constexpr span(T* in_data, size_type in_size) noexcept : m_data(in_data), m_size(in_size) {}
    template <class U, std::size_t N>
    constexpr span(U (&in_array)[N]) noexcept : m_data(in_array), m_size(N) {}
    // The unnamed template parameter removes this overload when data() gives a pointer that cannot
    // be cast to T*, so a const container fits only a span of const elements.
    template <class Container, class = decltype(static_cast<T*>(std::declval<Container&>().data()))>
    constexpr span(Container& in_container) noexcept : m_data(in_container.data()), m_size(in_container.size()) {}
    template <class U>
    constexpr span(const span<U>& in_other) noexcept : m_data(in_other.data()), m_size(in_other.size()) {}

    constexpr T* data() const noexcept { return m_data; }
    constexpr size_type size() const noexcept { return m_size; }
    constexpr size_type size_bytes() const noexcept { return m_size * sizeof(T); }
    constexpr bool empty() const noexcept { return 0 == m_size; }
    constexpr T& operator[](size_type in_index) const { return m_data[in_index]; }
    constexpr iterator begin() const noexcept { return m_data; }
    constexpr iterator end() const noexcept { return m_data + m_size; }
    constexpr span subspan(size_type in_offset, size_type in_count) const { return span(m_data + in_offset, in_count); }

private:
    T* m_data;
    size_type m_size;
};

}

#endif
