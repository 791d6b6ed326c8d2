/*
 * Turns the OSD settings into numbered features of the video transform. A change notice reaches
 * OnSettingChanged, which needs a host with a current player window, asks the transform for the
 * picture size, lets SizeFeature work out the text size and then sends everything.
 */
#include "player/video/image_osd.h"

#include <algorithm>

#include "player/video/osd_host.h"

namespace OvMMPlayer {

namespace {

enum : int {
    kFeatureCharSet = 1502,
    kFeatureSize = 1503,
    kFeatureWeight = 1504,
    kFeatureTextColor = 1508,
    kFeatureFace = 1509,
    kFeatureOutlineColor = 3393,
};

}  // namespace

ImageOSD::ImageOSD(ovavf::ITransformControl* features) : m_features(features)
{
    if (m_features)
        m_features->AddRef();
}

ImageOSD::~ImageOSD()
{
    if (m_features)
        m_features->Release();
}

int ImageOSD::SizeFeature(int w, int h, int windowWidth) const
{
    // The single-precision 0.7 (0.699999988...) in a double product: a size
    // of 20 gives 13 (a float product would round to 14).
    const int base = int(double(m_size) * double(0.7f));
    if (m_autoSize) {
        if (windowWidth <= 0)
            return -1;
        const double factor = double(w) / double(windowWidth);
        // Truncated before the scale is applied: base 13 for a picture 720 wide in a window 1600
        // wide gives 5.85, so 5, and scale 2 makes 10, not 11.
        const int value = int(double(base) * factor);
        return int(double(m_scale) * double(value));
    }
    // For 720 x 576 this is (23 + 18) / 2 = 20, inside the limits, so base 13 stays 13.
    const int a = std::clamp((w / 31 + h / 31) / 2, 14, 28);
    return a * base / 20;
}

void ImageOSD::OnSettingChanged(int)
{
    OsdHost* host = GetOsdHost();
    RECT window = {};
    if (!m_features || !host || !host->GetPlayerWindowRect(&window))
        return;
    Lock();
    ovavf::IVideoTransformInfo* info = nullptr;
    if (SUCCEEDED(m_features->QueryInterface(ovavf::IID_IVideoTransformInfo, reinterpret_cast<void**>(&info))) &&
        info) {
        int w = 0, h = 0;
        // A failed query or a zero dimension leaves out the size feature alone; the others below
        // are still sent.
        if (SUCCEEDED(info->GetDisplaySize(&w, &h)) && w && h) {
            const int size = SizeFeature(w, h, window.right - window.left);
            if (size >= 0)
                m_features->SetFeature(kFeatureSize, size);
        }
        info->Release();
    }
    m_features->SetFeature(kFeatureCharSet, m_charSet);
    m_features->SetFeature(kFeatureTextColor, int(m_textColor));
    m_features->SetFeature(kFeatureOutlineColor, int(m_outlineColor));
    m_features->SetFeature(kFeatureWeight, FontWeight());
    m_features->SetFeatureText(kFeatureFace, m_face.c_str());
    Unlock();
}

}  // namespace OvMMPlayer
