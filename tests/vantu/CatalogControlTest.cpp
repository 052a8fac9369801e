// The cancel of a statement's catalog calls: a flag linked to the calling thread's control is set
// by a cancel while the link lives (at once when the control is cancelled already), and is left
// alone before, after and on threads without the control.
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Orvex::Vantu::MetadataEngine::V1::VCatalogControl;

TEST(CatalogControl, ACancelSetsTheFlagLinkedToTheCallingThreadsControl)
{
    VCatalogControl control;
    std::atomic<bool> flag(false);
    {
        const VCatalogControl::Scope scope(&control);
        {
            const VCatalogControl::Link link(flag);
            EXPECT_FALSE(flag);
            // From another thread, as SQLCancel comes.
            std::thread([&control]() { control.Cancel(); }).join();
            EXPECT_TRUE(flag);
        }
        flag = false;
        control.ClearCancel();
        control.Cancel();
        EXPECT_FALSE(flag) << "a cancel after the link";
        // Linked to a control cancelled already.
        const VCatalogControl::Link link(flag);
        EXPECT_TRUE(flag);
    }
    // Without a control on the thread, a link does nothing.
    std::atomic<bool> alone(false);
    const VCatalogControl::Link link(alone);
    control.Cancel();
    EXPECT_FALSE(alone);
}

TEST(CatalogControl, LinksNestAndGiveTheOuterFlagBack)
{
    VCatalogControl control;
    const VCatalogControl::Scope scope(&control);
    std::atomic<bool> outer(false);
    std::atomic<bool> inner(false);
    const VCatalogControl::Link outerLink(outer);
    {
        const VCatalogControl::Link innerLink(inner);
    }
    control.Cancel();
    EXPECT_TRUE(outer);
    EXPECT_FALSE(inner);
}
