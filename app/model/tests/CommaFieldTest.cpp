/*
 * Runs one table of lines through the field counter and the field reader, which cut at commas and
 * end a field at a carriage return.
 */
#include "CommaField.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CommaField, FieldsAndCounts) {
    struct Case { const char* line; int count; std::vector<const char*> fields; };
    for (const Case& c : {
             // Index 3 is one past the last field and gives an empty text, not an error.
             Case{"a,b,c", 3, {"a", "b", "c", ""}},
             Case{"x,12.5,y\r\n", 3, {"x", "12.5", "y", ""}},
             Case{"a,,c", 3, {"a", "", "c"}},
             Case{",a,b", 2, {"", "a", "b", ""}},
             Case{"", 1, {"", ""}},
             Case{" a , b", 2, {" a ", " b"}},
             Case{"a\rb,c", 2, {"a", "c"}},
         }) {
        EXPECT_EQ(CountCommaFields(c.line), c.count) << c.line;
        for (size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(GetCommaField(c.line, static_cast<int>(i)), c.fields[i]) << c.line << " field " << i;
    }
    EXPECT_EQ(GetCommaField("a,b", -1), "a");
}

}  // namespace
