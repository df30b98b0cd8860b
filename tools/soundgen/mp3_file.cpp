/*
 * Encodes interleaved stereo in memory and writes the file in one go. open_encoder sets LAME up to
 * reserve the first frame, and write_mp3 converts to 16 bits, encodes in chunks, flushes and puts
 * the finished tag into that frame. The tag has to wait for the flush because it describes the
 * whole stream. A LAME error throws before the output file is opened.
 */
#include "mp3_file.h"

#include <lame/lame.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "params.h"
#include "synth.h"
#include "wav_file.h"

namespace soundgen {
namespace {

// Lets unique_ptr close the encoder on every way out, thrown errors included.
struct LameCloser {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

std::unique_ptr<lame_global_flags, LameCloser> open_encoder(int kbps, const std::string& path)
{
    std::unique_ptr<lame_global_flags, LameCloser> gf(lame_init());
    if (!gf) throw SourceError(path + ": LAME would not start");
    lame_set_in_samplerate(gf.get(), sample_rate);
    // Set explicitly because LAME may otherwise choose a lower output rate for a low bitrate,
    // which would resample the track.
    lame_set_out_samplerate(gf.get(), sample_rate);
    lame_set_num_channels(gf.get(), 2);
    lame_set_mode(gf.get(), JOINT_STEREO);
    lame_set_brate(gf.get(), kbps);
    lame_set_quality(gf.get(), 5);
    lame_set_bWriteVbrTag(gf.get(), 1);  // the first frame is kept free for the tag
    lame_set_write_id3tag_automatic(gf.get(), 0);
    // Has to follow all the setters, since this call checks and applies them.
    if (lame_init_params(gf.get()) < 0) throw SourceError(path + ": LAME refused its settings");
    return gf;
}

}  // namespace

void write_mp3(const std::string& path, const std::vector<float>& stereo, int kbps)
{
    auto gf = open_encoder(kbps, path);
    const size_t frames = stereo.size() / 2;
    std::vector<short> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = to_pcm16(stereo[2 * i]);
        right[i] = to_pcm16(stereo[2 * i + 1]);
    }
    std::vector<unsigned char> bytes;
    const size_t chunk = 8192;
    // LAME's worst case is 1.25 bytes per sample plus 7200, here 10240 + 7200 = 17440 bytes.
    std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
    for (size_t at = 0; at < frames; at += chunk) {
        int n = static_cast<int>(std::min(chunk, frames - at));
        int written =
            lame_encode_buffer(gf.get(), &left[at], &right[at], n, buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) throw SourceError(path + ": LAME failed while encoding");
        // written may be 0, as LAME holds samples back until it can finish a frame.
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + written);
    }
    int written = lame_encode_flush(gf.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) throw SourceError(path + ": LAME failed while flushing");
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + written);
    size_t tag_size = lame_get_lametag_frame(gf.get(), buffer.data(), buffer.size());
    if (tag_size == 0 || tag_size > bytes.size()) throw SourceError(path + ": no LAME tag frame");
    // Overwrites the reserved frame in place, so the audio frames behind it do not move.
    std::copy(buffer.begin(), buffer.begin() + static_cast<long>(tag_size), bytes.begin());
    std::ofstream out(path, std::ios::binary);
    if (!out) throw SourceError(path + ": cannot write");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace soundgen
