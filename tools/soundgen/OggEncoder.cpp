/*
 * Drives libvorbis and libogg over one mono Wave and collects the finished file in a string. The
 * headers go out first, then samples are fed in chunks whose blocks become packets and then pages.
 * appendPage() copies a page at once, because libogg reuses its memory.
 */
#include "OggEncoder.h"

#include <vorbis/vorbisenc.h>
#include <algorithm>
#include <cstdio>

namespace soundgen {

namespace {

void appendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

}  // namespace

std::string OggEncoder::encode(const Wave& wave, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Nothing but info exists yet, so it is all there is to clear. The caller sees the failure as
    // an empty string.
    if (vorbis_encode_init_vbr(&info, 1, Wave::kRate, quality) != 0) {
        std::fprintf(stderr, "soundgen: the Vorbis encoder refused quality %.2f\n", quality);
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "dwell soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x44574c4c);

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing closes the header pages here, because Vorbis audio has to begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    const auto& samples = wave.samples();
    constexpr std::size_t kChunk = 4096;
    std::size_t at = 0;
    bool finished = false;
    while (!finished) {
        // 10000 samples go in as 4096, 4096, 1808 and then 0; that last empty write tells the
        // encoder the stream has ended.
        const std::size_t count = std::min(kChunk, samples.size() - at);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // Ends the loop even if no end-of-stream page came out yet; the flush below writes what is
        // left.
        if (count == 0) finished = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    // The block goes before the dsp state it was made from, and info last, since the dsp state
    // refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace soundgen
