// The open/close protocol: many readers or one writer, erased objects,
// locked layers, upgrading and downgrading, and objects not in a drawing.
#include <gtest/gtest.h>

#include <vector>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"

using fixture::Open;

namespace {

// Gives each test a fresh drawing with two lines, one on a layer whose flag 4 marks it locked and
// one on the default layer. The tests open the second line when locking must play no part, so that
// any refusal comes from the open/close rules alone.
class OpenClose : public fixture::DrawingTest {
 protected:
  void SetUp() override {
    auto ids = read_drawing({.layers = fixture::layer_record("100", "Locked", {.flags = 4}),
                             .entities = fixture::line("110", fixture::kModel, "Locked") +
                                         fixture::line("111", fixture::kModel)});
    // Stops the set-up before the ids are indexed. They are taken in the order in which the
    // entities were written.
    ASSERT_EQ(ids.size(), 2u);
    on_locked_ = ids[0];
    on_zero_ = ids[1];
  }
  BmDbObjectId on_locked_, on_zero_;
};

// Each case opens the line in the held modes, tries one more opening, then closes them all. With
// two readers held, for example, an attempt to write must give eWasOpenForRead and no pointer.
TEST_F(OpenClose, ManyReadersOrOneWriter) {
  using BmDb::kForRead;
  using BmDb::kForWrite;
  struct Case {
    std::vector<BmDb::OpenMode> held;
    BmDb::OpenMode attempt;
    Brim::ErrorStatus expected;
  };
  const Case cases[] = {
      {{}, kForWrite, Brim::eOk},
      {{kForRead}, kForRead, Brim::eOk},                    // readers share
      {{kForRead, kForRead}, kForRead, Brim::eOk},
      {{kForRead}, kForWrite, Brim::eWasOpenForRead},       // no writer beside a reader
      {{kForRead, kForRead}, kForWrite, Brim::eWasOpenForRead},
      {{kForWrite}, kForRead, Brim::eWasOpenForWrite},      // no reader beside the writer
      {{kForWrite}, kForWrite, Brim::eWasOpenForWrite},     // one writer only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.held.size() << ", attempt " << c.attempt);
    std::vector<BmDbEntity*> held;
    for (BmDb::OpenMode m : c.held) {
      BmDbEntity* e = nullptr;
      ASSERT_EQ(bmdbOpenObject(e, on_zero_, m), Brim::eOk);
      held.push_back(e);
    }
    BmDbEntity* e = nullptr;
    EXPECT_EQ(bmdbOpenObject(e, on_zero_, c.attempt), c.expected);
    EXPECT_EQ(e != nullptr, c.expected == Brim::eOk);
    if (e) held.push_back(e);
    // One close for each successful opening. A refused attempt was not added to the list, as it
    // left nothing to close.
    for (BmDbEntity* h : held) EXPECT_EQ(h->close(), Brim::eOk);
    // Every opening was undone: the object is free again.
    BmDbEntity* any = held.empty() ? nullptr : held.front();
    if (any) {
      EXPECT_FALSE(any->isReadEnabled());
    }
    // Opening for writing succeeds only when no reader or writer is left, so this proves the count
    // went back to zero. It closes at the end of the pass, leaving the line free for the next
    // case.
    Open<BmDbEntity> writer(on_zero_, kForWrite);
    EXPECT_EQ(writer.status, Brim::eOk);
  }
}

TEST_F(OpenClose, ReadersAreCountedUpToTheirLimit) {
  BmDbEntity* reader = nullptr;
  int opened = 0;
  // The bound of 70000 ends the loop even if no limit is enforced. The counter goes up only after
  // a successful opening, so it ends as the number of readers held, and reader keeps the last
  // pointer obtained.
  for (BmDbEntity* e = nullptr; opened < 70000 && bmdbOpenObject(e, on_zero_, BmDb::kForRead) == Brim::eOk; ++opened)
    reader = e;
  // 65535 is the largest value an unsigned 16-bit count can hold.
  EXPECT_EQ(opened, 65535);
  BmDbEntity* e = nullptr;
  EXPECT_EQ(bmdbOpenObject(e, on_zero_, BmDb::kForRead), Brim::eAtMaxReaders);
  ASSERT_NE(reader, nullptr);
  // All openings are of the same object, so one pointer can undo them all. The close after the
  // loop is one too many and must be refused, not wrap the count round.
  for (int i = 0; i < opened; ++i) ASSERT_EQ(reader->close(), Brim::eOk);
  EXPECT_EQ(reader->close(), Brim::eNotOpenForRead);
}

TEST_F(OpenClose, RefusalsBeforeOpening) {
  struct Case {
    BmDbObjectId id;
    bool asLayer;
    Brim::ErrorStatus expected;
  };
  const Case cases[] = {
      {BmDbObjectId(), false, Brim::eNullObjectId},
      {on_zero_, true, Brim::eNotThatKindOfClass},  // a LINE is no layer
      {db_->layerZero(), true, Brim::eOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "expected " << c.expected);
    // The class asked for is a template argument, fixed at compile time, so the flag has to choose
    // between two separate openings.
    if (c.asLayer) {
      Open<BmDbLayerTableRecord> o(c.id, BmDb::kForRead);
      EXPECT_EQ(o.status, c.expected);
      EXPECT_EQ(bool(o), c.expected == Brim::eOk);
    } else {
      Open<BmDbEntity> o(c.id, BmDb::kForRead);
      EXPECT_EQ(o.status, c.expected);
    }
  }
}

TEST_F(OpenClose, ErasedObjectsOpenOnlyWithOpenErased) {
  ASSERT_EQ(fixture::erase(on_zero_), Brim::eOk);
  EXPECT_TRUE(on_zero_.isErased());
  for (BmDb::OpenMode mode : {BmDb::kForRead, BmDb::kForWrite}) {
    Open<BmDbEntity> refused(on_zero_, mode);
    EXPECT_EQ(refused.status, Brim::eWasErased);
    EXPECT_FALSE(refused);
    // The refused opening is still in scope here. That this one succeeds, even for writing, shows
    // that a refusal holds nothing on the object.
    Open<BmDbEntity> allowed(on_zero_, mode, true);
    EXPECT_EQ(allowed.status, Brim::eOk);
  }
  // Passing false takes the erasure back, after which a plain opening works again.
  ASSERT_EQ(fixture::erase(on_zero_, false), Brim::eOk);
  Open<BmDbEntity> again(on_zero_, BmDb::kForRead);
  EXPECT_EQ(again.status, Brim::eOk);
}

TEST_F(OpenClose, EntityOnLockedLayerOpensOnlyForRead) {
  {
    Open<BmDbEntity> w(on_locked_, BmDb::kForWrite);
    EXPECT_EQ(w.status, Brim::eOnLockedLayer);
    // Would fail with eWasOpenForWrite had the refused writer above kept its hold.
    Open<BmDbEntity> r(on_locked_, BmDb::kForRead);
    ASSERT_EQ(r.status, Brim::eOk);
    // Upgrading is a second way to a writer, so it has to check the layer as well; the object
    // stays open for reading.
    EXPECT_EQ(r->upgradeOpen(), Brim::eOnLockedLayer);
    EXPECT_FALSE(r->isWriteEnabled());
  }
  // The layer record itself is not locked against writing.
  BmDbObjectId locked = fixture::record(db_->layerTableId(), L"Locked");
  {
    Open<BmDbLayerTableRecord> layer(locked, BmDb::kForWrite);
    ASSERT_EQ(layer.status, Brim::eOk);
    ASSERT_EQ(layer->setIsLocked(false), Brim::eOk);
  }
  // The lock is looked up when the entity is opened, so unlocking the layer is enough and the
  // entity itself needs no change.
  Open<BmDbEntity> w(on_locked_, BmDb::kForWrite);
  EXPECT_EQ(w.status, Brim::eOk);
}

// Writing entities many times makes the store remember that no layer is
// locked; a lock set afterwards must still refuse the write, however it comes.
TEST_F(OpenClose, ALockSetAfterManyWritesStillRefusesThem) {
  BmDbObjectId locked = fixture::record(db_->layerTableId(), L"Locked");
  // The layer closes when the lambda returns, before the next write is tried. A failed ASSERT
  // leaves only the lambda, not the test.
  auto set_lock = [&](bool on) {
    Open<BmDbLayerTableRecord> layer(locked, BmDb::kForWrite);
    ASSERT_EQ(layer.status, Brim::eOk);
    ASSERT_EQ(layer->setIsLocked(on), Brim::eOk);
  };
  // The temporary closes the entity at the end of the return statement, once its status is copied,
  // so the next write finds it free.
  auto write_status = [](BmDbObjectId id) { return Open<BmDbEntity>(id, BmDb::kForWrite).status; };
  set_lock(false);
  // Repeated so that what the store remembers is built up and overturned several times, not just
  // once from a fresh start.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(write_status(on_zero_), Brim::eOk);
    EXPECT_EQ(write_status(on_locked_), Brim::eOk) << round;
    set_lock(true);
    EXPECT_EQ(write_status(on_locked_), Brim::eOnLockedLayer) << round;
    // The lock must stop only the entities on that layer.
    EXPECT_EQ(write_status(on_zero_), Brim::eOk) << round;
    set_lock(false);
  }
}

TEST_F(OpenClose, UpgradeAndDowngrade) {
  BmDbEntity* a = nullptr;
  BmDbEntity* b = nullptr;
  ASSERT_EQ(bmdbOpenObject(a, on_zero_, BmDb::kForRead), Brim::eOk);
  ASSERT_EQ(bmdbOpenObject(b, on_zero_, BmDb::kForRead), Brim::eOk);
  // A writer may not exist beside the other reader. The refusal leaves both openings as they were,
  // so b can still be closed normally.
  EXPECT_EQ(a->upgradeOpen(), Brim::eHadMultipleReaders);
  EXPECT_FALSE(a->isWriteEnabled());
  ASSERT_EQ(b->close(), Brim::eOk);

  ASSERT_EQ(a->upgradeOpen(), Brim::eOk);  // now the only reader
  EXPECT_TRUE(a->isWriteEnabled());
  BmDbEntity* c = nullptr;
  EXPECT_EQ(bmdbOpenObject(c, on_zero_, BmDb::kForRead), Brim::eWasOpenForWrite);

  ASSERT_EQ(a->downgradeOpen(), Brim::eOk);
  EXPECT_FALSE(a->isWriteEnabled());
  EXPECT_TRUE(a->isReadEnabled());
  // The object is open, but only for reading now, so there is no writer to step down from.
  EXPECT_EQ(a->downgradeOpen(), Brim::eNotOpenForWrite);
  ASSERT_EQ(bmdbOpenObject(c, on_zero_, BmDb::kForRead), Brim::eOk);  // readers share again
  EXPECT_EQ(c->close(), Brim::eOk);
  EXPECT_EQ(a->close(), Brim::eOk);
  EXPECT_FALSE(a->isReadEnabled());
  EXPECT_EQ(a->upgradeOpen(), Brim::eNotOpenForRead);
}

// A second close reports eNotOpenForRead after either mode, since by then the object is not open
// at all.
TEST_F(OpenClose, ClosingTwiceIsRefused) {
  for (BmDb::OpenMode mode : {BmDb::kForRead, BmDb::kForWrite}) {
    BmDbEntity* e = nullptr;
    ASSERT_EQ(bmdbOpenObject(e, on_zero_, mode), Brim::eOk);
    EXPECT_EQ(e->close(), Brim::eOk);
    EXPECT_EQ(e->close(), Brim::eNotOpenForRead);
    // A refused close must not disturb a later opening.
    Open<BmDbEntity> w(on_zero_, BmDb::kForWrite);
    EXPECT_EQ(w.status, Brim::eOk);
  }
}

TEST_F(OpenClose, NewRecordBelongsToItsCreatorUntilAdded) {
  auto* layer = new BmDbLayerTableRecord;
  EXPECT_TRUE(layer->objectId().isNull());
  EXPECT_EQ(layer->setName(L"Fresh"), Brim::eOk);  // the creator sets it freely
  // There is no drawing to hand the record back to, so closing is refused and the creator still
  // has to delete it.
  EXPECT_EQ(layer->close(), Brim::eNotInDatabase);
  delete layer;

  layer = new BmDbLayerTableRecord;
  ASSERT_EQ(layer->setName(L"Added"), Brim::eOk);
  {
    // The table closes with this scope; left open for writing, it would keep out the readers that
    // look up names in it.
    Open<BmDbLayerTable> table(db_->layerTableId(), BmDb::kForWrite);
    ASSERT_EQ(table->add(layer), Brim::eOk);
  }
  // Added: owned by the drawing and still open for writing by its creator.
  EXPECT_FALSE(layer->objectId().isNull());
  EXPECT_TRUE(layer->isWriteEnabled());
  // From here on the drawing owns the record, so its creator closes it and must not delete it.
  EXPECT_EQ(layer->close(), Brim::eOk);
  EXPECT_EQ(layer->close(), Brim::eNotOpenForRead);
  // Found as "added" though named "Added": names are matched without regard to case.
  EXPECT_EQ(fixture::record(db_->layerTableId(), L"added"), layer->objectId());
}

}  // namespace
