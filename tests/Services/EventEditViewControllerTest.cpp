/*
 * Drives the event editor the way a user and its owner would, through its text fields, bar buttons
 * and direct calls, then checks what reached the event store and what the delegate heard. The
 * fixture wires a fresh store, an editor and a recording delegate together. A test picks the
 * delegate's preset calendar first and then calls setEvent, because the editor has its calendar as
 * soon as it is given the event. From there an add, delete or cancel is compared on two sides: the
 * store's calendars and the delegate's recorded actions or error codes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Services/EventEditViewController.h"
#include "UI/NavigationBar.h"

namespace {

using svc::EventEditViewAction;

// Records callbacks in arrival order, so a comparison with a whole vector also catches a duplicate
// or an unexpected extra call.
struct Manager : svc::EventEditViewDelegate {
  svc::CalendarRef preset;
  std::vector<EventEditViewAction> actions;
  std::vector<int> failures;  // the store's error codes
  void eventEditViewController(svc::EventEditViewController&, EventEditViewAction a) override { actions.push_back(a); }
  void eventEditViewControllerDidFailToSave(svc::EventEditViewController&, const svc::Error& error) override {
    failures.push_back(error.code);
  }
  // A null preset is a valid answer: the editor then falls back to the store's default calendar.
  svc::CalendarRef eventEditViewControllerDefaultCalendarForNewEvents(svc::EventEditViewController&) override {
    return preset;
  }
};

class EventEditViewControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::calendar::dateFrom(2026, 3, 1, 9, 0));
    // Stores read calendars back from this directory, so it has to be emptied before the store
    // below is built, or calendars from an earlier test would show up in the counts.
    base::files::removeAll(base::Paths::library() + "/Calendars");
    svc::EventStore::setAccessGranted(true);
    store_ = std::make_shared<svc::EventStore>();
    home_ = store_->defaultCalendarForNewEvents();
    work_ = store_->addCalendar("仕事");
    editor_ = std::make_shared<svc::EventEditViewController>();
    editor_->setEventStore(store_);
    editor_->setEditViewDelegate(&manager_);
  }
  void TearDown() override { base::RunLoop::main().reset(); }

  svc::EventRef routeEvent() {
    auto ev = svc::Event::eventWithEventStore(*store_);
    ev->setTitle("移動");
    ev->setLocation("東京 - 新大阪");
    ev->setStartDate(base::calendar::dateFrom(2026, 3, 1, 23, 50));
    ev->setEndDate(base::calendar::dateFrom(2026, 3, 2, 0, 20));
    ev->setNotes("[出発] 東京\n[到着] 新大阪\n");
    return ev;
  }
  // Looks the item up anew on each call, so it follows whichever controller is on top. Left
  // cancels and right adds.
  ui::BarButtonItem& button(bool right) {
    auto& item = editor_->topViewController()->navigationItem();
    return *(right ? item.rightBarButtonItem() : item.leftBarButtonItem());
  }

  std::shared_ptr<svc::EventStore> store_;
  svc::CalendarRef home_, work_;
  // Declared before the editor, which holds a pointer to it: members are destroyed in reverse
  // order, so the delegate outlives the editor.
  Manager manager_;
  std::shared_ptr<svc::EventEditViewController> editor_;
};

TEST_F(EventEditViewControllerTest, AddSavesTheEditedEventIntoThePresetCalendar) {
  manager_.preset = work_;
  editor_->setEvent(routeEvent());
  EXPECT_EQ(editor_->calendarField().text(), "仕事");
  EXPECT_EQ(editor_->startField().text(), "2026/03/01 23:50");
  EXPECT_EQ(editor_->endField().text(), "2026/03/02 00:20");
  EXPECT_EQ(editor_->locationField().text(), "東京 - 新大阪");
  EXPECT_EQ(button(false).title(), "キャンセル");
  EXPECT_EQ(button(true).title(), "追加");

  // Deleting takes one whole character, not one byte, off the end: 移動 becomes 移, and the insertion
  // then gives 移動（のぞみ）.
  editor_->titleField().deleteBackward();
  editor_->titleField().insertText("動（のぞみ）");
  button(true).trigger();
  EXPECT_EQ(manager_.actions, std::vector<EventEditViewAction>{EventEditViewAction::saved});
  auto stored = store_->eventsInCalendar(work_->calendarIdentifier());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->title(), "移動（のぞみ）");
  EXPECT_EQ(stored[0]->endDate(), base::calendar::dateFrom(2026, 3, 2, 0, 20)) << "spans midnight";
  EXPECT_TRUE(store_->eventsInCalendar(home_->calendarIdentifier()).empty());
}

TEST_F(EventEditViewControllerTest, WithoutPresetTheStoreDefaultIsUsed) {
  manager_.preset = nullptr;
  editor_->setEvent(routeEvent());
  EXPECT_EQ(editor_->event()->calendar(), home_);
  // A calendar chosen by hand replaces the default taken in setEvent, and the later add goes
  // there.
  editor_->chooseCalendar(work_);
  EXPECT_EQ(editor_->calendarField().text(), "仕事");
  EXPECT_EQ(editor_->selectableCalendars().size(), 2u);
  ASSERT_TRUE(editor_->add());
  EXPECT_EQ(store_->eventsInCalendar(work_->calendarIdentifier()).size(), 1u);

  // The same editor can delete what it has just added, since its event is now the stored one.
  ASSERT_TRUE(editor_->deleteEvent());
  EXPECT_TRUE(store_->eventsInCalendar(work_->calendarIdentifier()).empty());
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(manager_.actions, (std::vector<EventEditViewAction>{EventEditViewAction::saved, EventEditViewAction::deleted}));
}

TEST_F(EventEditViewControllerTest, CancelAndUnreadableDatesWriteNothing) {
  editor_->setEvent(routeEvent());
  // The rows fail for different reasons: 24:61 is out of range, "tomorrow" is no date at all, and
  // the last pair reads well but ends 40 minutes before it starts.
  struct Case {
    const char* start;
    const char* end;
  } bad[] = {{"2026/03/01 24:61", "2026/03/02 00:20"}, {"tomorrow", "2026/03/02 00:20"},
             {"2026/03/02 01:00", "2026/03/02 00:20"}};
  for (const auto& c : bad) {
    editor_->startField().setText(c.start);
    editor_->endField().setText(c.end);
    EXPECT_FALSE(editor_->add()) << c.start;
  }
  button(false).trigger();
  // A single entry also shows that the three failed adds reported no action.
  EXPECT_EQ(manager_.actions, std::vector<EventEditViewAction>{EventEditViewAction::canceled});
  for (const auto& cal : store_->calendarsForEntityType(svc::EntityType::Event))
    EXPECT_TRUE(store_->eventsInCalendar(cal->calendarIdentifier()).empty());
}

// "追加" that the store refuses tells the delegate why, and stores nothing.
TEST_F(EventEditViewControllerTest, ASaveTheStoreRefusesIsToldToTheDelegate) {
  const svc::CalendarRef holidays = store_->addCalendar("祝日", false);
  struct Case {
    const char* what;
    // The editor accepts either preset when it opens; the refusal comes at the save.
    svc::CalendarRef preset;
    std::function<void()> before;  // what happens while the editor is open
    int code;
  } cases[] = {
      {"a read-only calendar", holidays, [] {}, svc::kEventStoreErrorCalendarReadOnly},
      {"a calendar removed meanwhile", work_, [this] { store_->removeCalendar(work_->calendarIdentifier()); },
       svc::kEventStoreErrorNoCalendar},
  };
  // The store is shared between the rows, so the calendar removed by the second stays gone
  // afterwards. That row therefore has to come after those that need it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Manager manager;
    manager.preset = c.preset;
    auto editor = std::make_shared<svc::EventEditViewController>();
    editor->setEventStore(store_);
    editor->setEditViewDelegate(&manager);
    editor->setEvent(routeEvent());
    // Runs between setEvent and add, so the editor already holds a calendar that the store then
    // loses.
    c.before();
    EXPECT_FALSE(editor->add());
    EXPECT_EQ(manager.failures, std::vector<int>{c.code});
    EXPECT_TRUE(manager.actions.empty());
    // The identifier is given by a successful save, so an empty one means the event still counts
    // as new.
    EXPECT_TRUE(editor->event()->eventIdentifier().empty());
  }
  for (const auto& cal : store_->calendarsForEntityType(svc::EntityType::Event))
    EXPECT_TRUE(store_->eventsInCalendar(cal->calendarIdentifier()).empty());
}

}  // namespace
