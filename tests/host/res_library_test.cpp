// Loading the resources of a shared object: libraries without any, and no library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "resources/library.h"

namespace {

TEST(ResLibrary, NoTableWithoutResources) {
  std::string error;
  EXPECT_EQ(brimlo::res::load_from_library(nullptr, error), nullptr);
  EXPECT_FALSE(error.empty());

  // The test program carries no resource source: no table, and no fault.
  void* self = dlopen(nullptr, RTLD_NOW);
  ASSERT_NE(self, nullptr);
  error = "stale";
  EXPECT_EQ(brimlo::res::load_from_library(self, error), nullptr);
  EXPECT_EQ(error, "");
  dlclose(self);
}

}  // namespace
