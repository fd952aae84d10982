/*
 * Tests calendar storage at two levels: the iCalendar text functions alone, and the event store
 * that writes its calendars as such files. The text tests check escaping, folding, parsing of
 * foreign input and time zone definitions on strings in memory. The store tests save through one
 * store and then look at the file itself or open a second store on the same directory, which
 * stands for a restart. Access permission and the clock are process-wide, so the fixture sets both
 * before a test builds its store.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Services/EventStore.h"
#include "Services/Ics.h"

namespace {

using svc::EventStore;

class EventStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 01:00 UTC on 1 March 2026, which is the DTSTAMP 20260301T010000Z expected of a saved event
    // below.
    base::useVirtualClock(base::Date(1'772'326'800));
    EventStore::setAccessGranted(true);
    // Must precede the first store of a test, since a store loads what it finds here and some
    // tests count on starting with the one built-in calendar.
    base::files::removeAll(base::Paths::library() + "/Calendars");
  }
  void TearDown() override { base::RunLoop::main().reset(); }
};

// Backslash, comma and semicolon gain a backslash, and a line break becomes a backslash and an n.
// CRLF and LF share that escaped form, so the carriage return can't come back; the last row is
// therefore compared with its LF form.
TEST(IcsTest, TextEscapingRoundTrips) {
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"東京 - 新大阪", "東京 - 新大阪"},
      {"a,b;c\\d", "a\\,b\\;c\\\\d"},
      {"1行目\n2行目", "1行目\\n2行目"},
      {"crlf\r\nend", "crlf\\nend"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(svc::ics::escapeText(c.text), c.escaped);
    std::string back = svc::ics::unescapeText(c.escaped);
    EXPECT_EQ(back, std::string(c.text) == "crlf\r\nend" ? "crlf\nend" : c.text);
  }
}

// The line has 12 + 60 * 3 = 192 octets, so it must be folded. The first physical line has room
// for the name and exactly 21 characters (12 + 63 = 75). A continuation spends one octet on its
// leading space, and the 74 left hold 24 characters with two octets to spare, so a cut by octet
// count alone would split a character there.
TEST(IcsTest, FoldsAt75OctetsWithoutSplittingCharacters) {
  std::string line = "DESCRIPTION:";
  for (int i = 0; i < 60; ++i) line += "乗";  // 3 octets each
  std::string folded = svc::ics::foldLine(line);
  std::size_t start = 0;
  std::string unfolded;
  while (start < folded.size()) {
    auto end = folded.find("\r\n", start);
    // The last physical line needs its CRLF too: the loop ends when start reaches the end of the
    // text just after one.
    ASSERT_NE(end, std::string::npos);
    std::string physical = folded.substr(start, end - start);
    EXPECT_LE(physical.size(), 75u);
    // Every physical line is valid UTF-8 on its own: no cut inside a character.
    auto content = start == 0 ? physical : physical.substr(1);
    if (start != 0) {
      EXPECT_EQ(physical[0], ' ');
    }
    ASSERT_FALSE(content.empty());
    // UTF-8 continuation bytes have the form 10xxxxxx. A character cut by the fold would leave
    // such a byte at the start of the next line, so checking the first byte is enough to find a
    // split.
    EXPECT_NE(static_cast<unsigned char>(content[0]) & 0xC0, 0x80u) << "continuation byte at line start";
    unfolded += content;
    start = end + 2;
  }
  EXPECT_EQ(unfolded, line);
}

// One usable event sits among input that must not spoil it: a time zone block, a summary folded in
// mid-word, a nested alarm, a quoted parameter holding a colon, and a line with no structure. The
// two other events are dropped one by one, for a missing start and for a start written with
// dashes, while the rest of the document still parses.
TEST(IcsTest, ParserToleratesForeignFiles) {
  const char* text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:仕事\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:Asia/Tokyo\r\nEND:VTIMEZONE\r\n"
      "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;TZID=Asia/Tokyo:20260301T235000\r\nDTEND;TZID=Asia/Tokyo:20260302T002000\r\n"
      "SUMMARY:移\r\n 動\r\nBEGIN:VALARM\r\nDESCRIPTION:not mine\r\nEND:VALARM\r\nX-UNKNOWN;A=\"b:c\":x\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:no-start\r\nSUMMARY:dropped\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:bad\r\nDTSTART:2026-03-01\r\nEND:VEVENT\r\n"
      "garbage line\r\nEND:VCALENDAR\r\n";
  auto doc = svc::ics::parse(text);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->calendarName, "仕事");
  ASSERT_EQ(doc->events.size(), 1u);
  EXPECT_EQ(doc->events[0].summary, "移動");
  // The alarm's DESCRIPTION belongs to the nested block and must not leak into the event around
  // it.
  EXPECT_EQ(doc->events[0].description, "");
  EXPECT_EQ(doc->events[0].start, base::calendar::dateFrom(2026, 3, 1, 23, 50, 0, "Asia/Tokyo"));
  EXPECT_EQ(doc->events[0].end.timeIntervalSince(doc->events[0].start), 30 * 60) << "spans midnight";
  // Text without a calendar gives an empty result, not an empty document, so callers can tell the
  // two apart.
  EXPECT_FALSE(svc::ics::parse("not a calendar"));
  EXPECT_FALSE(svc::ics::parse(""));
}

// Checks the bytes on disk first and the reloaded event second, because a writer and a reader that
// share the same mistake would still agree with each other.
TEST_F(EventStoreTest, SavedEventIsRealICalendarThatParsesBack) {
  EventStore store;
  auto cal = store.defaultCalendarForNewEvents();
  ASSERT_TRUE(cal);
  EXPECT_TRUE(cal->allowsContentModifications());
  auto ev = svc::Event::eventWithEventStore(store);
  ev->setTitle("移動");
  ev->setLocation("東京 - 新大阪");
  ev->setStartDate(base::calendar::dateFrom(2026, 3, 1, 23, 50));
  ev->setEndDate(base::calendar::dateFrom(2026, 3, 2, 0, 20));
  ev->setNotes("2026/03/01 23:50発\n[出発] 東京\n ｜ のぞみ265号, 新大阪行; 16号車\n[到着] 新大阪\n");
  ev->setCalendar(cal);
  svc::Error err;
  ASSERT_TRUE(store.saveEvent(*ev, svc::Span::ThisEvent, &err)) << err.message;
  // Saving writes the new identifier into the caller's event, which is how a later save or removal
  // finds it.
  EXPECT_FALSE(ev->eventIdentifier().empty());

  auto text = base::files::read(store.pathForCalendar(cal->calendarIdentifier()));
  ASSERT_TRUE(text);
  std::string unfolded = *text;
  // Undoes folding by erasing the CRLF and the one space after it. Without this a fold inside a
  // searched phrase would hide it.
  for (std::size_t at; (at = unfolded.find("\r\n ")) != std::string::npos;) unfolded.erase(at, 3);
  // With no zone set, times are written in UTC: 23:50 in Tokyo is 14:50Z, and 00:20 on the next
  // day is 15:20Z, still on 1 March. The notes show their line breaks, comma and semicolon
  // escaped.
  for (const char* needle : {"BEGIN:VCALENDAR\r\n", "VERSION:2.0\r\n", "BEGIN:VEVENT\r\n", "SUMMARY:移動\r\n",
                             "DTSTART:20260301T145000Z\r\n", "DTEND:20260301T152000Z\r\n", "DTSTAMP:20260301T010000Z\r\n",
                             "LOCATION:東京 - 新大阪\r\n", "\\n[出発] 東京\\n", "のぞみ265号\\, 新大阪行\\; 16号車",
                             "END:VCALENDAR\r\n"})
    EXPECT_NE(unfolded.find(needle), std::string::npos) << needle;
  // Measures the raw text, not the unfolded copy, since the limit applies to physical lines.
  for (std::size_t pos = 0, end; (end = text->find("\r\n", pos)) != std::string::npos; pos = end + 2)
    EXPECT_LE(end - pos, 75u);

  // A new store (another launch) reads it back.
  EventStore again;
  auto events = again.eventsInCalendar(cal->calendarIdentifier());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->title(), "移動");
  EXPECT_EQ(events[0]->location(), "東京 - 新大阪");
  // Compared with the original event, so the leading space and the final line break in the notes
  // must survive folding and escaping.
  EXPECT_EQ(events[0]->notes(), ev->notes());
  EXPECT_EQ(events[0]->startDate(), ev->startDate());
  EXPECT_EQ(events[0]->endDate(), ev->endDate());
  EXPECT_EQ(events[0]->calendar()->calendarIdentifier(), cal->calendarIdentifier());
}

TEST_F(EventStoreTest, LocalTimesWithZoneAndUpdateInPlace) {
  EventStore store;
  auto cal = store.defaultCalendarForNewEvents();
  auto ev = svc::Event::eventWithEventStore(store);
  ev->setTitle("a");
  // Naming a zone changes how the times are written: local digits with a TZID in place of UTC
  // digits with a Z.
  ev->setTimeZone("Asia/Tokyo");
  ev->setStartDate(base::calendar::dateFrom(2026, 3, 1, 9, 0));
  ev->setEndDate(base::calendar::dateFrom(2026, 3, 1, 10, 0));
  ev->setCalendar(cal);
  ASSERT_TRUE(store.saveEvent(*ev, svc::Span::ThisEvent));
  ev->setTitle("b");
  // The event already has an identifier, so this save replaces the stored one; a second entry
  // would make the size below 2.
  ASSERT_TRUE(store.saveEvent(*ev, svc::Span::ThisEvent));
  auto text = *base::files::read(store.pathForCalendar(cal->calendarIdentifier()));
  // No unfolding is needed here, as this line is well under 75 octets.
  EXPECT_NE(text.find("DTSTART;TZID=Asia/Tokyo:20260301T090000\r\n"), std::string::npos);
  auto events = store.eventsInCalendar(cal->calendarIdentifier());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->title(), "b");
  EXPECT_EQ(events[0]->startDate(), ev->startDate());

  ASSERT_TRUE(store.removeEvent(*ev, svc::Span::ThisEvent));
  EXPECT_TRUE(store.eventsInCalendar(cal->calendarIdentifier()).empty());
}

// Every zone a file's times name is defined in the file (a VTIMEZONE before
// the events, once per zone), so that a calendar program that does not know
// the zone by its name reads the times right; times in UTC need none. What
// is written reads back as it was.
TEST_F(EventStoreTest, EachZoneTheTimesNameIsDefinedOnceInTheFile) {
  struct Case {
    const char* name;
    std::vector<std::string> zones;  // one event per entry, "" for UTC
    std::vector<std::vector<std::string>> blocks;  // the lines of each VTIMEZONE, in order
  } cases[] = {
      {"no zone", {"", ""}, {}},
      {"Tokyo, two events",
       {"Asia/Tokyo", "Asia/Tokyo"},
       {{"BEGIN:VTIMEZONE", "TZID:Asia/Tokyo", "BEGIN:STANDARD", "TZOFFSETTO:+0900", "TZOFFSETFROM:+0900",
         "TZNAME:JST", "DTSTART:19700101T000000", "END:STANDARD", "END:VTIMEZONE"}}},
      {"Tokyo and UTC", {"", "Asia/Tokyo"},
       {{"BEGIN:VTIMEZONE", "TZID:Asia/Tokyo", "BEGIN:STANDARD", "TZOFFSETTO:+0900", "TZOFFSETFROM:+0900",
         "TZNAME:JST", "DTSTART:19700101T000000", "END:STANDARD", "END:VTIMEZONE"}}},
  };
  // Splits at CRLF and drops whatever follows the last one, so an unterminated final line would
  // not be seen.
  auto linesOf = [](const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t pos = 0, end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
      lines.push_back(text.substr(pos, end - pos));
    return lines;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    svc::ics::Document doc;
    for (std::size_t i = 0; i < c.zones.size(); ++i) {
      svc::ics::Event e;
      e.uid = "e" + std::to_string(i);
      e.stamp = base::calendar::dateFrom(2026, 12, 17, 9, 0, 0, "UTC");
      // The instant is made from Tokyo time in every row, and only the zone name varies. Events
      // are a day apart, so a swap on reading back would show.
      e.start = base::calendar::dateFrom(2026, 12, 17 + static_cast<int>(i), 23, 50, 0, "Asia/Tokyo");
      e.end = e.start.addingSeconds(1800);
      e.timeZone = c.zones[i];
      e.summary = "移動";
      doc.events.push_back(e);
    }
    const std::string text = svc::ics::write(doc);
    const std::vector<std::string> lines = linesOf(text);
    std::vector<std::vector<std::string>> blocks;
    bool inBlock = false;
    for (const std::string& line : lines) {
      // The opening line starts a block and is stored by the next check, and the closing line is
      // stored before the flag is cleared. Both delimiters thus end up in the block, as the
      // expected lists have them.
      if (line == "BEGIN:VTIMEZONE") {
        blocks.emplace_back();
        inBlock = true;
      }
      if (inBlock) blocks.back().push_back(line);
      if (line == "END:VTIMEZONE") inBlock = false;
    }
    EXPECT_EQ(blocks, c.blocks) << text;
    // With no definition in the text, find gives npos, the largest value, and the comparison would
    // fail for a correct file.
    if (!c.blocks.empty()) {
      EXPECT_LT(text.find("END:VTIMEZONE"), text.find("BEGIN:VEVENT")) << text;
    }
    const auto back = svc::ics::parse(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->events.size(), doc.events.size());
    for (std::size_t i = 0; i < doc.events.size(); ++i) {
      EXPECT_EQ(back->events[i].start, doc.events[i].start);
      EXPECT_EQ(back->events[i].end, doc.events[i].end);
      EXPECT_EQ(back->events[i].timeZone, doc.events[i].timeZone);
    }
    // Writing the parsed document again must give the same bytes, which also covers what the field
    // checks above leave out, such as the summary.
    EXPECT_EQ(svc::ics::write(*back), text);
  }

  // A zone with daylight saving gives both of its observances.
  svc::ics::Document berlin;
  svc::ics::Event e;
  e.uid = "b";
  // The date is in winter, when only standard time applies, yet the daylight block is expected as
  // well: the definition describes the zone, not just the offset this event uses.
  e.start = base::calendar::dateFrom(2026, 12, 17, 9, 0, 0, "Europe/Berlin");
  e.end = e.start;
  e.timeZone = "Europe/Berlin";
  berlin.events.push_back(e);
  const std::string text = svc::ics::write(berlin);
  // Each observance names the offset it changes to and the one it comes from, so the two blocks
  // mirror each other: +0200 to +0100 for standard, +0100 to +0200 for daylight. The yearly rule
  // repeats the change.
  for (const char* needle : {"TZID:Europe/Berlin\r\n", "BEGIN:STANDARD\r\nTZOFFSETTO:+0100\r\nTZOFFSETFROM:+0200\r\n",
                             "BEGIN:DAYLIGHT\r\nTZOFFSETTO:+0200\r\nTZOFFSETFROM:+0100\r\n", "RRULE:FREQ=YEARLY;"})
    EXPECT_NE(text.find(needle), std::string::npos) << needle << "\n" << text;
  // A zone the database does not know cannot be defined: the times keep its name alone.
  berlin.events[0].timeZone = "Nowhere/Atlantis";
  EXPECT_EQ(svc::ics::write(berlin).find("VTIMEZONE"), std::string::npos);
}

TEST_F(EventStoreTest, SaveRefusals) {
  EventStore store;
  auto writable = store.defaultCalendarForNewEvents();
  auto readOnly = store.addCalendar("日本の祝日", false);
  // Each row breaks one rule and keeps the others, so the error code can be matched to its cause.
  // The length is in seconds, and -60 puts the end a minute before the start.
  struct Case {
    const char* name;
    svc::CalendarRef calendar;
    double length;
    bool access;
    int code;
  } cases[] = {
      {"no calendar", nullptr, 60, true, svc::kEventStoreErrorNoCalendar},
      {"read-only", readOnly, 60, true, svc::kEventStoreErrorCalendarReadOnly},
      {"inverted", writable, -60, true, svc::kEventStoreErrorDatesInverted},
      {"no access", writable, 60, false, svc::kEventStoreErrorAccessDenied},
  };
  for (const auto& c : cases) {
    // Changed after the store was built: permission is looked at when saving, not just at
    // construction.
    EventStore::setAccessGranted(c.access);
    svc::Event ev;
    ev.setCalendar(c.calendar);
    ev.setStartDate(base::Date::now());
    ev.setEndDate(base::Date::now().addingSeconds(c.length));
    svc::Error err;
    EXPECT_FALSE(store.saveEvent(ev, svc::Span::ThisEvent, &err)) << c.name;
    EXPECT_EQ(err.code, c.code) << c.name;
    // A refused save leaves the event without an identifier, so it isn't mistaken for a stored
    // one.
    EXPECT_TRUE(ev.eventIdentifier().empty());
  }
  // The last row leaves access refused. It is granted again before the store is read, so that the
  // empty list speaks for the refused saves.
  EventStore::setAccessGranted(true);
  EXPECT_TRUE(store.eventsInCalendar(writable->calendarIdentifier()).empty());
}

TEST_F(EventStoreTest, CalendarsPersistAndDefaultSkipsReadOnly) {
  std::string first, work;
  {
    EventStore store;
    auto cals = store.calendarsForEntityType(svc::EntityType::Event);
    ASSERT_EQ(cals.size(), 1u);
    first = cals[0]->calendarIdentifier();
    work = store.addCalendar("仕事")->calendarIdentifier();
    ASSERT_TRUE(store.removeCalendar(first));
    store.addCalendar("日本の祝日", false);
  }
  EventStore store;
  // The two added calendars remain. A store that finds calendars on disk doesn't bring the removed
  // built-in one back.
  EXPECT_EQ(store.calendarsForEntityType(svc::EntityType::Event).size(), 2u);
  EXPECT_FALSE(store.calendarWithIdentifier(first));
  ASSERT_TRUE(store.calendarWithIdentifier(work));
  EXPECT_EQ(store.calendarWithIdentifier(work)->title(), "仕事");
  EXPECT_EQ(store.defaultCalendarForNewEvents()->calendarIdentifier(), work);
  EXPECT_TRUE(store.calendarsForEntityType(svc::EntityType::Reminder).empty());
  // With no writable calendar left the default is null, not the read-only one, so callers have to
  // check it before use.
  ASSERT_TRUE(store.removeCalendar(work));
  EXPECT_FALSE(store.defaultCalendarForNewEvents()) << "only a read-only calendar is left";
}

// The device's list, and so the calendar a new event goes into, reads the
// same after a restart as before it.
TEST_F(EventStoreTest, CalendarsKeepTheOrderTheyWereAddedIn) {
  // The expected order is taken from the live store, not typed out again, so the comparison is
  // about the reload alone. The eight titles are the built-in calendar, which comes first, and the
  // seven added here.
  std::vector<std::string> titles;
  {
    EventStore store;
    for (const char* title : {"仕事", "家族", "旅行", "趣味", "通院", "学校", "買い物"}) store.addCalendar(title);
    for (const auto& c : store.calendarsForEntityType(svc::EntityType::Event)) titles.push_back(c->title());
  }
  ASSERT_EQ(titles.size(), 8u);
  EXPECT_EQ(titles.front(), "カレンダー");
  EventStore again;
  std::vector<std::string> reloaded;
  for (const auto& c : again.calendarsForEntityType(svc::EntityType::Event)) reloaded.push_back(c->title());
  EXPECT_EQ(reloaded, titles);
  ASSERT_NE(again.defaultCalendarForNewEvents(), nullptr);
  // The default depends on the order: several writable calendars exist, and the one at the front
  // must still be chosen after the reload.
  EXPECT_EQ(again.defaultCalendarForNewEvents()->title(), "カレンダー");
}

TEST_F(EventStoreTest, RefusedAccessIsAnsweredOnAWorkerThread) {
  struct Answer {
    std::thread::id thread;
    bool granted = false;
    std::optional<svc::Error> error;
  };
  for (bool granted : {false, true}) {
    EventStore::setAccessGranted(granted);
    EventStore store;
    // The answer comes from a thread of its own, whenever a loaded machine
    // runs it: wait for it, and let a late one land in what it owns rather
    // than in this test's frame.
    auto answered = std::make_shared<std::promise<Answer>>();
    std::future<Answer> future = answered->get_future();
    // The callback holds its own reference to the promise, and must run once: a second set_value
    // would throw.
    store.requestAccessToEntityType(svc::EntityType::Event,
                                    [answered](bool g, const std::optional<svc::Error>& e) {
                                      answered->set_value(Answer{std::this_thread::get_id(), g, e});
                                    });
    // Waits in real time, which the virtual clock doesn't affect. The assertion has to come before
    // get(), which would block without limit if no answer came.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const Answer answer = future.get();
    // The callback doesn't run on the caller's thread, so code that touches main-thread state in
    // it has to move there first.
    EXPECT_NE(answer.thread, std::this_thread::get_id());
    EXPECT_EQ(answer.granted, granted);
    // The error is present exactly when access is refused; a granted answer carries none.
    EXPECT_EQ(answer.error.has_value(), !granted);
    if (answer.error) {
      EXPECT_EQ(answer.error->code, svc::kEventStoreErrorAccessDenied);
    }
  }
}

}  // namespace
