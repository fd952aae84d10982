// A pin for a map's centre: a fixed coordinate with a title and a subtitle
// that becomes the centre's address once the geocoder answers (the address
// of each place it names, in turn, so the last one stays). No screen makes
// one yet.
#pragma once

#include <memory>
#include <string>

#include "Base/WeakPtr.h"
#include "UI/MapView.h"

class VTCenterAnnotation : public ui::Annotation {
 public:
  // Stores the three values and asks for the coordinate's address.
  VTCenterAnnotation(ui::LocationCoordinate2D coordinate, std::string title, std::string subtitle);

  ui::LocationCoordinate2D coordinate() const override { return coordinate_; }
  std::string title() const override { return annotationTitle_; }
  std::string subtitle() const override { return annotationSubtitle_; }

  const std::string& annotationTitle() const { return annotationTitle_; }
  void setAnnotationTitle(std::string text) { annotationTitle_ = std::move(text); }
  const std::string& annotationSubtitle() const { return annotationSubtitle_; }
  void setAnnotationSubtitle(std::string text) { annotationSubtitle_ = std::move(text); }

 private:
  const ui::LocationCoordinate2D coordinate_;
  std::string annotationTitle_, annotationSubtitle_;
  base::WeakPtrFactory<VTCenterAnnotation> weakFactory_{this};
};
