// What tells the train timetable tab from its bus twin: every screen of the
// two tabs is one code base that reads its texts, keys and names from here.
#pragma once

struct VTTimetableKind {
  bool isBus;
  const char* title;              // the tab and its top screen
  const char* storyboard;         // the tab's screens by name
  const char* savedChoiceKey;     // user defaults: the chosen station or bus stop, whole
  const char* lastResultFile;     // Documents: the last shown timetable
  const char* resultListSceneId;  // the timetable list in the storyboard
  const char* myDataNibName;      // the drawer list of saved and recent timetables
  const char* directionSceneId;   // the lines and directions in the storyboard
  const char* requestIdentifier;  // the gateway requests of the direction screen and the list
  const char* emptyChoiceTitle;   // the choice button without a choice
  const char* noChoiceMessage;    // the toast of a search without a choice
  const char* pickerIdentifier;   // handed to the picker and back
  const char* guideKey;           // the first-use guide flag and key
  const char* topResumeValue;     // VTResumeKey while the top screen is shown
  const char* resultResumeValue;  // VTResumeKey while a timetable list is shown

  static const VTTimetableKind& train();
  static const VTTimetableKind& bus();
};
