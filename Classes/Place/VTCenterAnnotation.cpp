/*
 * Holds a map pin whose subtitle is replaced when the reverse geocoder answers.
 */
#include "Place/VTCenterAnnotation.h"

#include <optional>
#include <vector>

#include "Base/Date.h"
#include "Place/VTPlaceViewController.h"
#include "Services/Geocoder.h"

VTCenterAnnotation::VTCenterAnnotation(ui::LocationCoordinate2D coordinate, std::string title, std::string subtitle)
    : coordinate_(coordinate), annotationTitle_(std::move(title)), annotationSubtitle_(std::move(subtitle)) {
  // The answer is bound to a weak pointer because the pin may be gone by then.
  svc::Geocoder().reverseGeocodeLocation(
      svc::Location({coordinate.latitude, coordinate.longitude}, base::Date::now()),
      base::bindWeak(weakFactory_.weakPtr(),
                     [this](const std::vector<svc::Placemark>& placemarks, const std::optional<svc::Error>&) {
                       // With no placemarks the loop does not run and the given subtitle stays;
                       // otherwise the answer overwrites even a subtitle set in the meantime.
                       for (const svc::Placemark& p : placemarks) {
                         annotationSubtitle_ = VTPlaceViewController::addressText(p);
                       }
                     }));
}
