// The OSD the video transform filter draws into the frames: this object only
// hands it the settings, as numbered features.
#pragma once

#include "platform/ovavf/ovavf_interfaces.h"
#include "player/video/osd.h"

namespace OvMMPlayer {

class ImageOSD : public OSD {
public:
    // The features of the filter, held with one reference.
    explicit ImageOSD(ovavf::ITransformControl* features);
    ~ImageOSD() override;

    // Every change sends all settings, whatever the notify flag says.
    void OnSettingChanged(int kind) override;

    // The text-size feature for a picture w x h (window width when auto-size
    // is on); -1 when it is not sent.
    int SizeFeature(int pictureWidth, int pictureHeight, int windowWidth) const;

private:
    ovavf::ITransformControl* m_features;
};

}  // namespace OvMMPlayer
