/*
 * Builds the two constant records, one for trains and one for buses, that supply a timetable tab
 * with its texts, storage keys, scene names and resume values. Each record is a static local: it
 * is made on the first call and lives until the program ends, so callers may keep the reference or
 * the pointers in it. The drawer nib names, guide keys and resume values come from their own
 * classes, so a change there carries over to here.
 */
#include "Timetable/VTTimetableKind.h"

#include "Common/VTResumeKey.h"
#include "Personal/VTGuideFunction.h"
#include "Timetable/VTMyDataBusTimeTableViewController.h"
#include "Timetable/VTMyDataTimeTableViewController.h"

const VTTimetableKind& VTTimetableKind::train() {
  // The values are matched to the struct's fields by position alone. Nearly all are plain strings,
  // so two swapped lines would probably still compile; add or move a field in the header and in
  // both records together.
  static const VTTimetableKind kind{false,
                                    "時刻表",
                                    "VTTimetable",
                                    "VTSaveTimetableConditionStation",
                                    "LastTimetableResult.dat",
                                    "VTTimetableResultListViewController",
                                    VTMyDataTimeTableViewController::kNibName,
                                    "VTTimetableDirectionViewController",
                                    "TIMETABLE_REQUEST",
                                    "駅名選択",
                                    "駅を指定してください",
                                    "TimetableStation",
                                    VTGuideFunction::kTimetable,
                                    VTResumeKey::kTimeTableTop,
                                    VTResumeKey::kTimeTableResult};
  return kind;
}

const VTTimetableKind& VTTimetableKind::bus() {
  // Same order as the train record, with isBus true.
  static const VTTimetableKind kind{true,
                                    "バス時刻表",
                                    "VTBusTimetable",
                                    "VTSaveBusTimetableConditionBusstop",
                                    "LastBusTimetableResult.dat",
                                    "VTBusTimetableResultListViewController",
                                    VTMyDataBusTimeTableViewController::kNibName,
                                    "VTBusTimetableDirectionViewController",
                                    "BUS_TIMETABLE_REQUEST",
                                    "バス停選択",
                                    "バス停を指定してください",
                                    "BusTimetableBusstop",
                                    VTGuideFunction::kBusTimetable,
                                    VTResumeKey::kBusTimeTableTop,
                                    VTResumeKey::kBusTimeTableResult};
  return kind;
}
