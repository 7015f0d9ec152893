// The check that keeps every record's field lists whole: the build fails when a field is added to
// a record and not to one of its lists. Its own faults are checked here when this file compiles.
#include "engine/Fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {
namespace {

struct Three {
    std::string name;
    std::int16_t hits = 0;
    std::vector<int> marks;
};

static_assert(FieldCount<Three>() == 3);
static_assert(ListsAllFields<Three>(std::make_tuple(&Three::name, &Three::hits, &Three::marks)));
static_assert(ListsAllFields<Three>(std::make_tuple(&Three::marks),
                                    std::make_tuple(&Three::name, &Three::hits)),
              "the fields may be split over several lists");
static_assert(!ListsAllFields<Three>(std::make_tuple(&Three::name, &Three::hits)), "a field left out");
static_assert(!ListsAllFields<Three>(std::make_tuple(&Three::name, &Three::hits, &Three::name)),
              "a field listed twice, another left out");
static_assert(!ListsAllFields<Three>(std::make_tuple(&Three::name),
                                     std::make_tuple(&Three::hits, &Three::name)),
              "a field in two lists");

TEST(Fields, AListGivesTheRecordsOwnFields) {
    Three three{"Orc", 7, {1, 2}};
    auto fields = TieFields(three, std::make_tuple(&Three::hits, &Three::name));
    std::get<0>(fields) = 9;
    std::get<1>(fields) += " 2";
    EXPECT_EQ(three.hits, 9);
    EXPECT_EQ(three.name, "Orc 2");
    const Three& same = three;
    EXPECT_EQ(TieFields(same, std::make_tuple(&Three::hits, &Three::name)), fields);
}

}  // namespace
}  // namespace vesk
