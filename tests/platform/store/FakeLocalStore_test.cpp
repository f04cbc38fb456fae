/*
 * Takes the fake store through a preset, one refused flush, a good flush and a restart, to show
 * that data left unflushed is dropped.
 */
#include <gtest/gtest.h>

#include "platform/store/LocalStore.h"

using platform::FakeLocalStore;
using platform::Value;

TEST(FakeLocalStore, KeepsFlushedDataAcrossRestartsAndFailsOnRequest) {
    FakeLocalStore store;
    store.preset("tolvarinec2", Value::object({{"pass2", "old"}}));
    auto obj = store.open("tolvarinec2");
    EXPECT_EQ(obj->data["pass2"].stringRef(), "old");

    obj->data.erase("pass2");
    obj->data.set("snd", true);
    store.failFlushes(1, "disk full");
    auto failed = obj->flush();
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, "disk full");
    EXPECT_EQ(store.flushed("tolvarinec2"), Value::object({{"pass2", "old"}}));

    ASSERT_TRUE(obj->flush());
    obj->data.set("unflushed", 1);
    // Failed flushes count too: the refused one and the good one make 2.
    EXPECT_EQ(store.flushCount(), 2);
    store.restart();
    EXPECT_EQ(store.open("tolvarinec2")->data, Value::object({{"snd", true}}));
}
