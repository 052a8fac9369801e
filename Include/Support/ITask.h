#ifndef ORVEX_SUPPORT_ITASK_H
#define ORVEX_SUPPORT_ITASK_H

namespace Orvex
{
namespace Support
{
    /// A unit of work run once by an ITask::Runner. The runner does not own it: the poster keeps
    /// it alive until it has run or was cancelled.
    class ITask
    {
    public:
        /// Something that runs tasks.
        class Runner
        {
        public:
            virtual ~Runner()
            {
            }

            /// Removes a task that is still waiting; true when it was found.
            virtual bool CancelTask(ITask& in_task) = 0;

            virtual bool IsSynchronous() const = 0;

            virtual void PostTask(ITask& in_task) = 0;
        };

        virtual ~ITask()
        {
        }

        /// Does the work. Must not let an exception escape: a pool worker ends the process then.
        virtual void Run() = 0;
    };
}
}

#endif
