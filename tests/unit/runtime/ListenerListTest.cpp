#include "platform/runtime/ListenerList.h"

#include <gtest/gtest.h>

#include <string>

using runtime::ListenerId;
using runtime::ListenerList;

TEST(ListenerList, ListenersAddedOrRemovedDuringDispatchDoNotDisturbIt)
{
    ListenerList<int> list;
    std::string calls;
    ListenerId second = 0;
    list.add([&](int) {
        calls += "a";
        list.remove(second);                    // removed before its turn: not called
        list.add([&](int) { calls += "new"; }); // added during dispatch: not called this time
    });
    second = list.add([&](int) { calls += "b"; });
    ListenerId self = 0;
    self = list.add([&](int v) {
        calls += "c" + std::to_string(v);
        list.remove(self); // a listener may remove itself while it runs
    });
    list(7);
    EXPECT_EQ(calls, "ac7");
    calls.clear();
    list(8);
    EXPECT_EQ(calls, "anew");
}

TEST(ListenerList, IdsAreUniqueAcrossLists)
{
    ListenerList<> a;
    ListenerList<int> b;
    const ListenerId x = a.add([] {});
    const ListenerId y = b.add([](int) {});
    EXPECT_NE(x, y);
    EXPECT_NE(x, 0u);
    EXPECT_FALSE(b.remove(x));
    EXPECT_TRUE(a.remove(x));
}
