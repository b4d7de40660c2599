#pragma once

// The audio sources of the speech input: the computer's default microphone
// (QtMultimedia), and a recording fed as if it were being said (for demos,
// measurements and tests). Made and used on the speech worker's thread.

#include "summon/model/SpeechDevices.h"

#include <QString>

namespace summon {

// The default audio input; none in a build without QtMultimedia.
SpeechSourceFactory microphoneSourceFactory();

// A WAV or AIFF file, fed in pieces of 1024 frames: at the pace of real
// time when `paced`, else as fast as the worker takes them. It ends after
// the file's last frame.
SpeechSourceFactory recordingSourceFactory(const QString& path, bool paced);

} // namespace summon
