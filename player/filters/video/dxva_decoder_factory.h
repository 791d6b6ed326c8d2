// The codec decoder for a DXVA mode: H.264, VC-1 or MPEG-2; none for others.
#pragma once

#include <memory>

#include "player/filters/video/dxva_codec_decoder.h"

std::unique_ptr<CDxvaCodecDecoder> MakeDxva1CodecDecoder(DxvaDecoderHost* host, const GUID& mode, int storeSize,
                                                         IAMVideoAccelerator* accel);
std::unique_ptr<CDxvaCodecDecoder> MakeDxva2CodecDecoder(DxvaDecoderHost* host, const GUID& mode, int storeSize,
                                                         IDirectXVideoDecoder* decoder,
                                                         const DXVA2_ConfigPictureDecode& config);
