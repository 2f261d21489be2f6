// Objects keep their DXF type name as a number in the host's table of names:
// every name comes back, also past the table's room, where the name is kept
// beside the object, and a copy of an object's state keeps it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db/access.h"

namespace {

using brimlo::db::Access;

TEST(DbTypeNames, EveryNameComesBackAlsoPastTheTablesRoom) {
  constexpr std::size_t kNames = 70000;  // more than a 16-bit number holds
  std::vector<std::string> names;
  names.reserve(kNames);
  for (std::size_t i = 0; i < kNames; ++i) names.push_back("TYPE_" + std::to_string(i));
  std::vector<std::unique_ptr<BmDbObject>> objects;
  for (const std::string& name : names) {
    objects.push_back(std::make_unique<BmDbObject>());
    Access::type(*objects.back()) = name;
  }
  for (std::size_t i = 0; i < kNames; ++i) ASSERT_EQ(objects[i]->dxfName(), names[i]) << i;

  // Past the room: a copy keeps the name, and a name within the room replaces it.
  BmDbObject& last = *objects.back();
  BmDbObject copy;
  Access::copy_state(last, copy);
  EXPECT_EQ(copy.dxfName(), names.back());
  Access::type(last) = "LINE";
  EXPECT_EQ(last.dxfName(), "LINE");
  EXPECT_EQ(copy.dxfName(), names.back());
  Access::copy_state(last, copy);
  EXPECT_EQ(copy.dxfName(), "LINE");
  Access::type(copy) = "";
  EXPECT_EQ(copy.dxfName(), "");
}

}  // namespace
