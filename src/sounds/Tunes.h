// Writing tunes for the music and the jingles: melodies as short texts ("76:1 79:0.5 r:0.5", midi
// note or r for a rest, then beats), chords by name, and the band that plays them.
#pragma once

#include "sounds/Synth.h"

#include <array>
#include <string_view>
#include <vector>

namespace sounds {

struct Note {
    double beat, beats;
    int midi;
};

// Reads the notes of a text from `beat` on. Throws std::invalid_argument on a bad token.
std::vector<Note> parseNotes(std::string_view text, double beat = 0);

struct Chord {
    int root;                 // bass note
    std::array<int, 3> notes; // the triad in the accompaniment's range
};
// "C", "G", "Am", "F", "Em", "Dm", "G7", "D", "E", "Bb". Throws std::invalid_argument otherwise.
Chord chord(std::string_view name);

// The band: every player takes a note at a time in seconds.
enum class Voice { Mallet, Glock, Flute, Whistle, Pluck, Bass, Pad, Horn };
void play(Track& track, Voice voice, double start, double seconds, int midi, double amp);

void kick(Track& track, double start, double amp);
void snare(Track& track, double start, double amp, Noise& noise);
void shaker(Track& track, double start, double amp, Noise& noise);

// Plays the notes with the voice, beats of `beatSeconds`, from `start` seconds.
void playNotes(Track& track, Voice voice, const std::vector<Note>& notes, double beatSeconds, double start,
               double amp, int transpose = 0);

} // namespace sounds
