// One flag for the whole process, shared by every map that can fail to load
// (the map selection of places, the station exit map, the walking-path
// map): a failure is told once with a toast, and told again only after some
// map has loaded since.
#pragma once

class VTMapFailureFlag {
 public:
  static constexpr const char* kMessage = "地図の取得に失敗しました";

  static VTMapFailureFlag& sharedManager();

  // A map failed to load: the toast for 1 second while the flag is clear; the flag is set.
  void mapDidFailLoading();
  // A map finished loading: the flag is cleared.
  void mapDidFinishLoading() { failed_ = false; }
  bool hasFailed() const { return failed_; }

 private:
  bool failed_ = false;
};
