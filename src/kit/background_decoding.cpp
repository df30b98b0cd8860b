// The worker that decodes music while the game already runs. It hands finished
// samples to the mixer and leaves its complaints for the main thread to log.
#include "kit/background_decoding.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "kit/kit_internal.h"
#include "kit/mixer.h"

namespace {

struct job {
    int sound;
    std::string path;
};

std::mutex lock;
std::condition_variable wake;
std::deque<job> jobs;
std::vector<std::string> messages;
// Atomic because the decoder reads it through a pointer while it works, without holding the lock.
std::atomic<bool> cancel{false};
bool stopping = false;
std::thread worker;

void decode(const job& next)
{
    auto samples = std::make_shared<kit::detail::pcm>();
    std::string error;
    if (kit::detail::decode_sound_file(next.path, *samples, error, &cancel)) {
        kit::detail::mixer_set_samples(next.sound, std::move(samples));
        return;
    }
    // A decode cut short by shutdown is no broken file, so it leaves no message.
    if (cancel) return;
    std::lock_guard<std::mutex> guard(lock);
    messages.push_back("cannot load sound " + next.path + ": " + error);
}

void work()
{
    for (;;) {
        job next;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [] { return stopping || !jobs.empty(); });
            // Stopping wins over queued jobs.
            if (stopping) return;
            next = std::move(jobs.front());
            jobs.pop_front();
        }
        // Decoded with the lock released, so queueing another sound never waits for a whole track.
        decode(next);
    }
}

}  // namespace

namespace kit::detail {

void decode_in_background(int sound, const std::string& path)
{
    std::lock_guard<std::mutex> guard(lock);
    jobs.push_back(job{sound, path});
    // True for the first job and again after finish_background_decoding has joined the thread; the
    // flags are reset before the new worker can read them.
    if (!worker.joinable()) {
        stopping = false;
        cancel = false;
        worker = std::thread(work);
    }
    wake.notify_one();
}

void finish_background_decoding()
{
    {
        // Setting stopping under the lock keeps the worker from missing the wake-up between its
        // check and its sleep.
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
        cancel = true;
        jobs.clear();
    }
    wake.notify_one();
    // Joined without the lock, which the worker needs in order to wake or leave a message.
    if (worker.joinable()) worker.join();
    drain_decoder_messages();
}

void drain_decoder_messages()
{
    std::vector<std::string> waiting;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Swapped out so that logging, which may write to a file, runs unlocked.
        waiting.swap(messages);
    }
    for (const std::string& line : waiting) kit::log(line);
}

}  // namespace kit::detail
