/*
 * Turns a DXVA mode GUID into the codec decoder that can drive it: KindOf sorts the mode by the
 * mode tables and Make constructs the matching class. The two public functions differ only in the
 * DxvaTarget they wrap around the driver object, so both DXVA versions share one mapping.
 */
#include "player/filters/video/dxva_decoder_factory.h"

#include "player/filters/video/h264_dxva_decoder.h"
#include "player/filters/video/mpeg2_dxva_decoder.h"
#include "player/filters/video/vc1_dxva_decoder.h"
#include "player/filters/video/video_format_table.h"

namespace {

enum class Kind { None, H264, Vc1, Mpeg2 };

Kind KindOf(const GUID& mode)
{
    if (BlockHasMode(kH264DxvaNt6, mode))
        return Kind::H264;
    // The vendor mode is compared on its own, so it selects the VC-1 decoder whether or not the
    // table lists it.
    if (BlockHasMode(kVc1Dxva, mode) || mode == DXVA_ModeVC1_Vendor)
        return Kind::Vc1;
    if (BlockHasMode(kMpeg2Dxva, mode))
        return Kind::Mpeg2;
    return Kind::None;
}

std::unique_ptr<CDxvaCodecDecoder> Make(DxvaDecoderHost* host, const GUID& mode, int storeSize,
                                        const DxvaTarget& target)
{
    switch (KindOf(mode)) {
    case Kind::Mpeg2: return std::make_unique<CMpeg2DxvaDecoder>(host, storeSize, target);
    case Kind::H264: return std::make_unique<CH264DxvaDecoder>(host, storeSize, target);
    case Kind::Vc1: return std::make_unique<CVc1DxvaDecoder>(host, storeSize, target);
    // A mode outside the three groups yields a null pointer, which callers have to test before
    // use.
    default: return nullptr;
    }
}

}  // namespace

std::unique_ptr<CDxvaCodecDecoder> MakeDxva1CodecDecoder(DxvaDecoderHost* host, const GUID& mode, int storeSize,
                                                         IAMVideoAccelerator* accel)
{
    return Make(host, mode, storeSize, DxvaTarget::Dxva1(accel));
}

std::unique_ptr<CDxvaCodecDecoder> MakeDxva2CodecDecoder(DxvaDecoderHost* host, const GUID& mode, int storeSize,
                                                         IDirectXVideoDecoder* decoder,
                                                         const DXVA2_ConfigPictureDecode& config)
{
    return Make(host, mode, storeSize, DxvaTarget::Dxva2(decoder, config));
}
