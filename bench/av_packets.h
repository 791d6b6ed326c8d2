// Whole frames of an elementary stream file, split by libavcodec's parser, for
// the decode benchmarks to feed before timing starts.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace bench {

inline std::vector<std::vector<uint8_t>> ParseStream(AVCodecID id, const std::wstring& path)
{
    std::ifstream f(path.c_str(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::vector<uint8_t>> out;
    AVCodecParserContext* parser = av_parser_init(id);
    AVCodecContext* ctx = avcodec_alloc_context3(avcodec_find_decoder(id));
    size_t at = 0;
    while (parser && ctx) {
        uint8_t* data = nullptr;
        int size = 0;
        const int left = int(bytes.size() - at);
        const int used = av_parser_parse2(parser, ctx, &data, &size, left ? bytes.data() + at : nullptr, left,
                                          AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        at += size_t(used);
        if (size)
            out.emplace_back(data, data + size);
        else if (!left)
            break;
    }
    av_parser_close(parser);
    avcodec_free_context(&ctx);
    return out;
}

}  // namespace bench
