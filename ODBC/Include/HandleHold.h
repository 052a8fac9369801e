#ifndef ORVEX_ODBC_HANDLEHOLD_H
#define ORVEX_ODBC_HANDLEHOLD_H

namespace Orvex
{
namespace ODBC
{
    class ObjectWithHandle;

    // One call counted on a handle object (ObjectWithHandle::EnterCall), given back when the hold
    // goes. A hold may also stand for the release of its object by the call: the object's
    // release then waits for every other call, and its destruction empties the hold.
    class HandleHold
    {
    public:
        HandleHold() = default;

        // Inline: the end of every call.
        __attribute__((always_inline)) ~HandleHold()
        {
            if (m_releasing)
            {
                EndOwnRelease();
            }
            else if (nullptr != m_object)
            {
                Leave();
            }
        }

        HandleHold(const HandleHold&) = delete;
        HandleHold& operator=(const HandleHold&) = delete;

        // Takes over the call counted on the object; null holds nothing.
        void Adopt(ObjectWithHandle* in_object) { m_object = in_object; }

        // The object held; null when none, or once the release destroyed it.
        ObjectWithHandle* Get() const { return m_object; }

        // Marks the held object as released by this call: false, nothing marked, when another
        // release had marked it. The mark is taken back when the hold goes unless the object was
        // destroyed meanwhile. Holds of one thread release in the reverse order of their start.
        bool BeginRelease();

        // The releasing holds of the calling thread on the object (what its release does not wait for).
        static unsigned ReleasesHeldByThisThread(const ObjectWithHandle* in_object);

        // Called by a destroyed object: the calling thread's releasing holds on it are emptied.
        static void ForgetDestroyed(const ObjectWithHandle* in_object);

    private:
        void Leave();
        void EndOwnRelease();

        ObjectWithHandle* m_object = nullptr;
        bool m_releasing = false;
        // The calling thread's releasing hold begun before this one.
        HandleHold* m_outer = nullptr;
    };
}
}

#endif
