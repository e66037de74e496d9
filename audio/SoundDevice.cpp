// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shared device: one SDL audio device at 44100 Hz stereo signed 16-bit whose callback
// runs the mixer. SDL's calls to open and close it wait on the sound server for as long as it
// takes to answer, for ever when it is stopped, so they run on threads of their own.
#include "audio/SoundOutput.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <system_error>
#include <thread>

// One opening or closing of SDL's device. SDL's audio is one per process and is never entered
// from two threads at once: each job starts when the one before it is done.
struct KDeviceJob {
    // Called once, by the job's thread, when its work is over.
    void Finish(SDL_AudioDeviceID opened) {
        std::lock_guard<std::mutex> hold(mutex);
        id = opened;
        done = true;
        changed.notify_all();
    }
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock<std::mutex> hold(mutex);
        return changed.wait_until(hold, deadline, [this] { return done; });
    }
    void Wait() {
        std::unique_lock<std::mutex> hold(mutex);
        changed.wait(hold, [this] { return done; });
    }
    bool IsDone() {
        std::lock_guard<std::mutex> hold(mutex);
        return done;
    }
    // The device an opening gave (0 when it failed, or is not done).
    SDL_AudioDeviceID Opened() {
        std::lock_guard<std::mutex> hold(mutex);
        return done ? id : 0;
    }

    // An opening's mixer, fed by the device's callback until it is closed: the closing job
    // holds the opening job to the end of its work.
    std::shared_ptr<KSoundMixer> mixer;

  private:
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    SDL_AudioDeviceID id = 0;
};

namespace {

using Clock = std::chrono::steady_clock;

// Enough for a server that answers, little enough to pass unnoticed as a scene's loading.
std::chrono::milliseconds g_openWait{100};
// The end of the program waits no longer for a server that holds its closing: the process
// ending drops the sound all the same.
std::chrono::milliseconds g_closeWait{150};
std::atomic<KSoundDevice::KStepHook> g_beforeOpen{nullptr};
std::atomic<KSoundDevice::KStepHook> g_beforeClose{nullptr};

struct KRunningJob {
    std::shared_ptr<KDeviceJob> job;
    std::thread thread;
};
// Jobs in the order they run; touched by the main thread only. A job's thread is joined once
// the job is done, which takes no time then. The list is never destroyed: a thread still held
// by a stopped server when the process ends is left to the end, not waited for.
std::deque<KRunningJob>& Jobs() {
    static auto* jobs = new std::deque<KRunningJob>();
    return *jobs;
}

void JoinFinishedJobs() {
    std::deque<KRunningJob>& jobs = Jobs();
    while (!jobs.empty() && jobs.front().job->IsDone()) {
        jobs.front().thread.join();
        jobs.pop_front();
    }
}

// Runs the work after every job before it. When no thread can be made, it runs here and now.
void StartJob(const std::shared_ptr<KDeviceJob>& job, std::function<SDL_AudioDeviceID()> work) {
    JoinFinishedJobs();
    std::deque<KRunningJob>& jobs = Jobs();
    std::shared_ptr<KDeviceJob> previous = jobs.empty() ? nullptr : jobs.back().job;
    auto run = [previous, job, work] {
        if (previous != nullptr) {
            previous->Wait();
        }
        job->Finish(work());
    };
    try {
        jobs.push_back({job, std::thread(run)});
    } catch (const std::system_error&) {
        run();
    }
}

// True when every job was done by the deadline.
bool WaitForJobs(std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    const bool done = Jobs().empty() || Jobs().back().job->WaitUntil(deadline);
    JoinFinishedJobs();
    return done;
}

void RunHook(const std::atomic<KSoundDevice::KStepHook>& hook) {
    if (KSoundDevice::KStepHook step = hook.load()) {
        step();
    }
}

void MixCallback(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<KSoundMixer*>(userdata);
    int16_t block[kOutputFrames * kOutputChannels];
    const size_t frameBytes = kOutputChannels * sizeof(int16_t);
    size_t left = static_cast<size_t>(len) / frameBytes;
    while (left > 0) {
        const uint32_t frames = static_cast<uint32_t>(std::min<size_t>(left, kOutputFrames));
        mixer->Mix(block, frames);
        std::memcpy(stream, block, frames * frameBytes);
        stream += frames * frameBytes;
        left -= frames;
    }
}

// SDL's audio is started for the device and ended with it: a sound server that restarted is
// only found again by a fresh start. The audio is started on its own, not as a subsystem,
// whose count the main thread's video keeps in the same unguarded table.
SDL_AudioDeviceID OpenSdlDevice(KSoundMixer* mixer) {
    RunHook(g_beforeOpen);
    if (SDL_AudioInit(nullptr) != 0) {
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(kOutputChannels);
    want.samples = static_cast<Uint16>(kOutputFrames);
    want.callback = MixCallback;
    want.userdata = mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware runs, so the mixer always
    // sees the format above.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_AudioQuit();
        return 0;
    }
    SDL_PauseAudioDevice(id, 0);
    return id;
}

// Closing waits for a running callback to finish, so the mixer is not in use after it.
void CloseSdlDevice(KDeviceJob& opening) {
    const SDL_AudioDeviceID id = opening.Opened();
    if (id == 0) {
        return;
    }
    RunHook(g_beforeClose);
    SDL_CloseAudioDevice(id);
    SDL_AudioQuit();
}

} // namespace

std::unique_ptr<KSoundDevice> KSoundDevice::Open() {
    auto job = std::make_shared<KDeviceJob>();
    job->mixer = std::make_shared<KSoundMixer>(kOutputRate, KMixOutput::Mastered);
    StartJob(job, [job] { return OpenSdlDevice(job->mixer.get()); });
    if (WaitForJobs(g_openWait) && job->Opened() == 0) {
        return nullptr;
    }
    std::unique_ptr<KSoundDevice> device(new KSoundDevice());
    device->mixer = job->mixer;
    device->opening = std::move(job);
    return device;
}

std::unique_ptr<KSoundDevice> KSoundDevice::OpenOnMixer(std::shared_ptr<KSoundMixer> mixer) {
    std::unique_ptr<KSoundDevice> device(new KSoundDevice());
    device->mixer = std::move(mixer);
    return device;
}

// An opening that has not answered yet is closed after it, whatever it gives.
KSoundDevice::~KSoundDevice() {
    if (opening == nullptr) {
        return;
    }
    auto closing = std::make_shared<KDeviceJob>();
    StartJob(closing, [opening = opening] {
        CloseSdlDevice(*opening);
        return SDL_AudioDeviceID{0};
    });
}

bool KSoundDevice::WaitForClosing() {
    return WaitForJobs(g_closeWait);
}

void KSoundDevice::SetWaits(int openMs, int closeMs) {
    g_openWait = std::chrono::milliseconds(openMs);
    g_closeWait = std::chrono::milliseconds(closeMs);
}

void KSoundDevice::SetHooks(KStepHook beforeOpen, KStepHook beforeClose) {
    g_beforeOpen = beforeOpen;
    g_beforeClose = beforeClose;
}

std::unique_ptr<KSoundBuffer> KSoundDevice::CreateSoundBuffer(const KWaveFormat& format,
                                                              uint32_t bytes, bool notifiable) {
    return mixer->CreateBuffer(format, bytes, notifiable);
}

std::unique_ptr<KSoundBuffer> KSoundDevice::CreateSoundBuffer(const KWaveFormat& format,
                                                              std::vector<uint8_t> contents) {
    return mixer->CreateBuffer(format, std::move(contents));
}

// SDL marks a device whose card or server has gone as stopped, and never plays it again;
// a device that merely has nothing to play keeps running.
bool KSoundDevice::IsLost() const {
    if (opening == nullptr || !opening->IsDone()) {
        return false;
    }
    const SDL_AudioDeviceID id = opening->Opened();
    return id == 0 || SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED;
}

bool KSoundDevice::IsHeard() const {
    return opening == nullptr || (opening->IsDone() && !IsLost());
}

void RaiseThreadPriority() {
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
}
