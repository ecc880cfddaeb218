/*
 * Encodes a mono clip as an Ogg Vorbis stream held in memory. Samples pass through libvorbis in
 * chunks, come out as packets, and are gathered by libogg into pages that are appended to the
 * result. The header packets must go in before any audio, and the loop runs until libogg hands
 * back the page marked as the end of the stream.
 */
#include "Audio.h"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace baker {

namespace {

void appendPage(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<unsigned char> encodeOggVorbis(const Clip& clip, float quality, uint32_t serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, clip.sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(serial));

    std::vector<unsigned char> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out even though their page is not full, so the audio begins on a
    // fresh page as Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    const size_t chunk = 4096;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 10000 samples go in as 4096, 4096 and 1808; the next round has none left and signals the
        // end. An empty clip signals it at once.
        size_t count = std::min(chunk, clip.samples.size() - done);
        if (count > 0) {
            // The buffer belongs to libvorbis and is filled before vorbis_analysis_wrote says how
            // much of it is used.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::copy(clip.samples.begin() + static_cast<long>(done),
                      clip.samples.begin() + static_cast<long>(done + count), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0); // end of stream
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    // The block refers to the dsp state and that to the info, so they are cleared in this order.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace baker
