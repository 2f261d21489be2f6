/*
 * Checks that a newly made database already has a layer zero.
 */
#include <gtest/gtest.h>
#include "brimlo/brimlo_db.h"
TEST(Smoke, DefaultDrawingHasLayerZero) {
  BmDbDatabase db;
  EXPECT_FALSE(db.layerZero().isNull());
}
