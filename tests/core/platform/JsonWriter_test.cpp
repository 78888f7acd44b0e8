#include <gtest/gtest.h>

#include <cmath>

#include "platform/JsonWriter.h"

using corvane::JsonWriter;

TEST(JsonWriter, NestsAndEscapes) {
    JsonWriter j;
    j.BeginObject();
    j.Key("name").String("桥\"A\"\\\n\x01");
    j.Key("list")
        .BeginArray()
        .Int(-3)
        .Bool(true)
        .Null()
        .Double(NAN)
        .BeginArray()
        .EndArray()
        .EndArray();
    j.Key("empty").BeginObject().EndObject();
    j.EndObject();
    EXPECT_EQ(j.Text(), R"({"name":"桥\"A\"\\\n\u0001","list":[-3,true,null,null,[]],"empty":{}})");
}
