// The score. Times are in bars of two seconds (four beats of half a second); the chord
// of each bar drives the pad, the bass, the arpeggio and the bells, the melodies are
// written out note by note.
#include <cmath>

#include "tools/assetgen/music_synth.h"

// Turns small tables of chords and melodies into one flat list of timed notes for the synthesizer.
// composeScore runs five section functions that append to the same Score, and its helper methods
// convert bars and beats to seconds before handing notes to add(). The sections place their notes
// at absolute times, so they meet only because their ranges are kept in step by hand: 0, 20, 68,
// 80 and 107 s are the main joins. The list is in order of insertion, not of time, since a section
// writes its chords bar by bar and its melodies afterwards.
const char* const MUSIC_ARTIST = "Quorl Audio Lab";
const char* const MUSIC_TITLE = "Ember and Azure";

namespace {

// Seconds. A change here moves what is written in bars and beats, but not the literal times in the
// intro's bells, the risers or the outro, which would then drift away from the bars they lead
// into.
constexpr double BEAT = 0.5;
constexpr double BAR = 4 * BEAT;

// Pitches are semitone numbers with 60 as middle C, so adding 12 raises a note by an octave. Dm
// has bass 38 (D), and its lowest pad note, 50, is the D an octave above.
struct Chord {
    double pad[4];  // voicing around the third and fourth octave
    double arp[4];  // chord tones for the arpeggio
    double bass;    // root in the second octave
};

// Main theme, D minor: Dm, Bb, F, C.
const Chord MAIN[4] = {
    {{50, 57, 62, 65}, {62, 65, 69, 74}, 38},
    {{50, 53, 58, 62}, {62, 65, 70, 74}, 34},
    {{48, 53, 57, 60}, {60, 65, 69, 72}, 41},
    {{48, 52, 55, 64}, {60, 64, 67, 72}, 36},
};
// Bridge: Bbmaj7, Gm, Ebmaj7, Asus4.
const Chord BRIDGE[4] = {
    {{46, 53, 57, 62}, {70, 74, 77, 81}, 34},
    {{43, 50, 55, 58}, {67, 70, 74, 79}, 31},
    {{51, 55, 58, 62}, {70, 74, 79, 82}, 39},
    {{45, 52, 57, 62}, {69, 74, 76, 81}, 33},
};
// Sky theme, D major: D, A, Bm, G.
const Chord SKY[4] = {
    {{50, 57, 62, 66}, {74, 78, 81, 86}, 38},
    {{49, 57, 61, 64}, {73, 76, 81, 85}, 33},
    {{50, 54, 59, 62}, {71, 74, 78, 83}, 35},
    {{50, 55, 59, 62}, {71, 74, 79, 83}, 31},
};

// Beat and length are in beats counted from the start of the phrase, not in seconds. A phrase
// spans 16 beats, and each group of four beats was written over one chord of the progression.
struct MelodyNote {
    double beat, length, pitch;
};

// Four-bar phrases over the main progression.
const MelodyNote MAIN_A[] = {
    {0, 1.5, 69},    {1.5, 0.5, 74}, {2, 1, 77},    {3, 0.5, 76},    {3.5, 0.5, 74}, {4, 1.5, 74},
    {5.5, 0.5, 77},  {6, 1, 77},     {7, 1, 74},    {8, 1.5, 72},    {9.5, 0.5, 77}, {10, 1.5, 81},
    {11.5, 0.5, 79}, {12, 1, 76},    {13, 0.5, 79}, {13.5, 0.5, 77}, {14, 2, 76},
};
// Opens with the same three notes as MAIN_A, then climbs to 84 instead of settling.
const MelodyNote MAIN_A2[] = {
    {0, 1.5, 69},   {1.5, 0.5, 74}, {2, 1, 77},  {3, 0.5, 79}, {3.5, 0.5, 81}, {4, 1.5, 82},
    {5.5, 0.5, 81}, {6, 1, 77},     {7, 1, 74},  {8, 1, 72},   {9, 1, 77},     {10, 1, 81},
    {11, 1, 84},    {12, 1, 79},    {13, 1, 76}, {14, 1, 72},  {15, 1, 74},
};
const MelodyNote MAIN_B[] = {
    {0, 0.5, 81}, {0.5, 0.5, 84}, {1, 1, 86},    {2, 1, 84},      {3, 1, 81},     {4, 1, 82},
    {5, 0.5, 81}, {5.5, 0.5, 79}, {6, 2, 77},    {8, 0.5, 77},    {8.5, 0.5, 79}, {9, 1, 81},
    {10, 1, 84},  {11, 1, 81},    {12, 1.5, 79}, {13.5, 0.5, 77}, {14, 1, 76},    {15, 1, 74},
};
// Must start on a bar where the four-chord cycle begins, such as 44 or 48, or its notes fall over
// the wrong chords.
const MelodyNote SKY_A[] = {
    {0, 2, 78},   {2, 1, 81},     {3, 1, 79},  {4, 2, 76},  {6, 1, 73},  {7, 1, 76},
    {8, 1.5, 74}, {9.5, 0.5, 78}, {10, 2, 83}, {12, 1, 81}, {13, 1, 79}, {14, 2, 78},
};
const MelodyNote SKY_B[] = {
    {0, 1, 81}, {1, 1, 83},    {2, 2, 86},      {4, 1, 85},  {5, 1, 81},  {6, 2, 76},  {8, 1, 78},
    {9, 1, 81}, {10, 1.5, 83}, {11.5, 0.5, 81}, {12, 1, 79}, {13, 1, 78}, {14, 2, 74},
};

class Score {
public:
    std::vector<Note> notes;

    // Time and length are in seconds. The initializer is positional, so its order must match the
    // fields of Note. Nothing is clamped or sorted here.
    void add(double time, double length, double pitch, double velocity, int instrument, double pan = 0)
    {
        notes.push_back({time, length, pitch, velocity, instrument, pan});
    }
    // The caller passes the count because a pointer has lost the table's size. Notes last 95% of
    // their written length, which leaves a gap before a repeated pitch. With firstBar 18, a note
    // at beat 1.5 lasting half a beat starts at 36 + 0.75 = 36.75 s and lasts 0.2375 s. The softer
    // notes alternate by index, not by position in the bar.
    void melody(const MelodyNote* m, int count, double firstBar, double transpose, double velocity, int instrument,
                double pan)
    {
        for (int i = 0; i < count; ++i)
            add(firstBar * BAR + m[i].beat * BEAT, m[i].length * BEAT * 0.95, m[i].pitch + transpose,
                velocity * (i % 2 == 0 ? 1.0 : 0.9), instrument, pan);
    }
    // The velocity applies to each of the four voices, not to the chord as a whole. They are
    // spread at pans -0.45, -0.15, 0.15 and 0.45.
    void padChord(const Chord& c, double time, double length, double velocity, int instrument = INST_PAD)
    {
        for (int k = 0; k < 4; ++k)
            add(time, length, c.pad[k], velocity, instrument, -0.45 + 0.3 * k);
    }
    // The octave argument is added directly to the pitch, so it is in semitones: -12 means one
    // octave down.
    void arpBar(const Chord& c, double bar, double velocity, int instrument, double octave, int stepsPerBar)
    {
        // Indexes into the four chord tones, so values must stay within 0 to 3. The lookup wraps
        // at 16, which keeps longer bars in range.
        static const int PATTERN[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 3, 2, 1, 2};
        double step = BAR / stepsPerBar;
        for (int s = 0; s < stepsPerBar; ++s) {
            double accent = s % 4 == 0 ? 1.0 : (s % 2 == 0 ? 0.8 : 0.65);
            add(bar * BAR + s * step, step * 0.8, c.arp[PATTERN[s % 16]] + octave, velocity * accent, instrument,
                s % 2 == 0 ? -0.35 : 0.35);
        }
    }
    // Eighth notes on the root, its octave (12) and its fifth (7). For Dm that gives 38, 38, 50,
    // 38, 38, 45, 50, 38.
    void bassBar(const Chord& c, double bar, double velocity)
    {
        static const int OFFSET[8] = {0, 0, 12, 0, 0, 7, 12, 0};
        for (int s = 0; s < 8; ++s)
            add(bar * BAR + s * BEAT / 2, BEAT / 2 * 0.85, c.bass + OFFSET[s], velocity * (s % 2 == 0 ? 1 : 0.8),
                INST_BASS);
    }
    // Steps are sixteenths of 0.125 s, so the snare's steps 4 and 12 are beats two and four.
    void drumBar(double bar, double velocity, bool kick, bool snare, bool hats, bool fill)
    {
        double t0 = bar * BAR, s16 = BEAT / 4;
        if (kick)
            for (int s : {0, 3, 8, 10})
                add(t0 + s * s16, 0.1, 36, velocity * (s == 3 ? 0.55 : 1.0), INST_KICK);
        if (snare) {
            add(t0 + 4 * s16, 0.1, 38, velocity * 0.9, INST_SNARE, 0.05);
            add(t0 + 12 * s16, 0.1, 38, velocity, INST_SNARE, 0.05);
        }
        if (hats)
            for (int s = 0; s < 16; ++s) {
                // The off-beat eighths (steps 2, 6, 10, 14) are loudest, the beats weaker, and the
                // odd sixteenths faintest.
                double v = s % 4 == 2 ? 0.9 : (s % 2 == 0 ? 0.6 : 0.3);
                add(t0 + s * s16, s % 8 == 6 ? 0.6 : 0.0, 80, velocity * v, INST_HAT, 0.3);
            }
        // The last beat gets four falling toms, 50, 47, 44, 41, moving across from pan 0.6 to
        // -0.6.
        if (fill)
            for (int s = 12; s < 16; ++s)
                add(t0 + s * s16, 0.1, 50 - 3 * (s - 12), velocity * 0.8, INST_TOM, 0.6 - 0.4 * (s - 12));
    }
};

void intro(Score& sc)
{
    // A low drone and wind in the dark, a minor pad slowly opening, distant bells.
    sc.add(0, 19, 26, 0.8, INST_DRONE, -0.1);
    sc.add(0.5, 18.5, 33, 0.5, INST_DRONE, 0.1);
    sc.add(0, 20, 40, 0.9, INST_WIND, -0.5);
    sc.add(3, 17, 47, 0.7, INST_WIND, 0.5);
    // Each entry holds for two bars, filling bars 2 to 9. Only the three lowest pad voices are
    // used, so Dm sounds as D, A, D without its third.
    const int order[4] = {0, 0, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const Chord& c = MAIN[order[i]];
        sc.add(2 * BAR + i * 2 * BAR, 2 * BAR, c.pad[0], 0.45 + 0.08 * i, INST_PAD, -0.3);
        sc.add(2 * BAR + i * 2 * BAR, 2 * BAR, c.pad[1], 0.4 + 0.08 * i, INST_PAD, 0.3);
        sc.add(2 * BAR + i * 2 * BAR, 2 * BAR, c.pad[2], 0.3 + 0.08 * i, INST_PAD, 0.0);
    }
    // Pairs of time in seconds and pitch, not beats.
    const double bells[][2] = {{1.5, 69},  {3.5, 77},  {5.0, 74},  {7.25, 76},  {9.0, 72},  {11.0, 69},
                               {12.5, 74}, {13.5, 77}, {15.0, 81}, {16.25, 79}, {17.0, 76}, {18.0, 74}};
    int i = 0;
    for (const auto& b : bells) {
        sc.add(b[0], 0.5, b[1], 0.35 + 0.02 * i, INST_BELL, (i % 2) ? 0.6 : -0.6);
        ++i;
    }
    // A heartbeat that quickens, toms and a riser into the fire.
    for (int b = 6; b < 10; ++b) {
        sc.add(b * BAR, 0.1, 36, 0.5 + 0.1 * (b - 6), INST_KICK);
        sc.add(b * BAR + 0.3, 0.1, 36, 0.3 + 0.08 * (b - 6), INST_KICK);
        // From bar 8 a second pair of beats falls halfway through the bar, so the pulse comes
        // every second instead of every two.
        if (b >= 8) {
            sc.add(b * BAR + 2 * BEAT, 0.1, 36, 0.5, INST_KICK);
            sc.add(b * BAR + 2 * BEAT + 0.3, 0.1, 36, 0.35, INST_KICK);
        }
    }
    for (int s = 0; s < 8; ++s)
        sc.add(9 * BAR + 2 * BEAT + s * BEAT / 4, 0.1, 52 - 2 * s, 0.5 + 0.05 * s, INST_TOM, -0.5 + 0.14 * s);
    // Ends at 20 s, exactly where the main theme's boom lands.
    sc.add(16, 4, 60, 0.8, INST_RISER);
}

void mainTheme(Score& sc)
{
    // Bars 10-33: 20 s to 68 s.
    sc.add(10 * BAR, 0.2, 30, 1.0, INST_BOOM);
    sc.add(10 * BAR, 1, 60, 1.0, INST_CRASH, -0.3);
    for (int bar = 10; bar < 34; ++bar) {
        // The cycle starts at bar 10, so phrases must enter at 10 plus a multiple of four, as
        // those at 18, 22, 26 and 30 do.
        const Chord& c = MAIN[(bar - 10) % 4];
        bool breakdown = bar >= 26 && bar < 30;
        bool last = bar == 33;
        sc.padChord(c, bar * BAR, BAR, breakdown ? 0.55 : 0.42);
        sc.bassBar(c, bar, breakdown ? 0.45 : 0.8);
        sc.arpBar(c, bar, breakdown ? 0.75 : 0.6, INST_ARP, bar >= 14 ? 0 : -12, 16);
        // The snare comes back in bar 29, the breakdown's last, under the roll below. Fills fall
        // in the second bar of each four-bar cycle, because bar 10 is 2 modulo 4.
        if (!last)
            sc.drumBar(bar, 0.85, !breakdown, !breakdown || bar == 29, true, bar % 4 == 3 && !breakdown);
        else {
            // Stop on beat three with a fill, then let the bridge breathe.
            sc.drumBar(bar, 0.85, true, false, false, true);
            // Four beats are a whole bar, so this crash sounds at 68 s, on the bridge's first
            // beat.
            sc.add(bar * BAR + 4 * BEAT, 0.5, 60, 0.6, INST_CRASH, 0.3);
        }
        if (breakdown) {
            // Bells answer the arpeggio.
            for (int k = 0; k < 4; ++k)
                sc.add(bar * BAR + k * BEAT + 0.25, 0.3, c.arp[(k * 3) % 4] + 12, 0.4, INST_BELL, k % 2 ? 0.5 : -0.5);
        }
        // Marks the first bar of each cycle; at bars 10 and 30 it adds to the separately placed
        // crash.
        if (bar % 4 == 2 && !breakdown)
            sc.add(bar * BAR, 1, 60, 0.45, INST_CRASH, 0.4);
    }
    // Snare roll out of the breakdown.
    for (int s = 0; s < 16; ++s)
        sc.add(29 * BAR + s * BEAT / 4, 0.05, 38, 0.2 + 0.045 * s, INST_SNARE);
    sc.add(30 * BAR, 1, 60, 0.8, INST_CRASH, -0.2);
    sc.melody(MAIN_A, sizeof MAIN_A / sizeof MAIN_A[0], 18, 0, 0.8, INST_LEAD, 0.1);
    sc.melody(MAIN_A2, sizeof MAIN_A2 / sizeof MAIN_A2[0], 22, 0, 0.85, INST_LEAD, 0.1);
    // The lead rests in the breakdown while bells carry its tune an octave higher.
    sc.melody(MAIN_A, sizeof MAIN_A / sizeof MAIN_A[0], 26, 12, 0.35, INST_BELL, -0.3);
    sc.melody(MAIN_B, sizeof MAIN_B / sizeof MAIN_B[0], 30, 0, 0.85, INST_LEAD, 0.1);
}

void bridge(Score& sc)
{
    // Bars 34-37 (68-76 s): the white hall. Voices, a soft pad, slow bells.
    for (int i = 0; i < 4; ++i) {
        const Chord& c = BRIDGE[i];
        double t = (34 + i) * BAR;
        sc.padChord(c, t, BAR, 0.5, INST_CHOIR);
        sc.padChord(c, t, BAR, 0.25);
        sc.add(t, BAR * 0.95, c.bass, 0.45, INST_DRONE);
        for (int k = 0; k < 4; ++k)
            sc.add(t + k * BEAT + (k % 2) * 0.12, 0.4, c.arp[k], 0.32 - 0.04 * k, INST_BELL, k % 2 ? 0.55 : -0.55);
    }
    // Bars 38-39 (76-80 s): A major swelling into the flash.
    const double a[5] = {45, 52, 57, 61, 64};
    // Voices A, E, A, C sharp, E: the dominant of D, which resolves when the sky theme opens on D.
    // The choir mirrors the pad's panning and starts half a second later, but both end at 80 s.
    for (int k = 0; k < 5; ++k) {
        sc.add(38 * BAR, 2 * BAR, a[k], 0.7, INST_PAD, -0.4 + 0.2 * k);
        sc.add(38 * BAR + 0.5, 2 * BAR - 0.5, a[k] + 12, 0.35, INST_CHOIR, 0.4 - 0.2 * k);
    }
    sc.add(38 * BAR, 2 * BAR, 33, 0.7, INST_DRONE);
    sc.add(76, 4, 62, 1.0, INST_RISER);
    for (int s = 0; s < 16; ++s)
        sc.add(38 * BAR + s * BEAT / 4, 0.05, 38, 0.15 + 0.02 * s, INST_SNARE);
    // Twice as fast as the roll before it, and starting at 0.45, where that one's ramp of 0.02 per
    // note would arrive, so the swell has no step.
    for (int s = 0; s < 32; ++s)
        sc.add(39 * BAR + s * BEAT / 8, 0.05, 38, 0.45 + 0.017 * s, INST_SNARE);
    for (int b = 38; b < 40; ++b)
        for (int k = 0; k < 4; ++k)
            sc.add(b * BAR + k * BEAT, 0.1, 36, 0.4 + 0.1 * (b - 38) + 0.05 * k, INST_KICK);
}

void skyTheme(Score& sc)
{
    // Bars 40-52 (80-106 s).
    sc.add(40 * BAR, 0.2, 30, 1.0, INST_BOOM);
    sc.add(40 * BAR, 1, 60, 1.0, INST_CRASH);
    // Thirteen bars make three full cycles plus one bar, so the last bar is back on D.
    for (int bar = 40; bar < 53; ++bar) {
        const Chord& c = SKY[(bar - 40) % 4];
        double t = bar * BAR;
        bool last = bar == 52;
        sc.padChord(c, t, BAR, 0.4);
        if (bar >= 48 && !last)
            sc.padChord(c, t, BAR, 0.22, INST_CHOIR);
        sc.add(t, BAR * 0.9, c.bass, 0.55, INST_DRONE);
        sc.add(t, 0.6, c.bass + 12, 0.35, INST_BASS);
        // Five eighths into the bar, 1.25 s, together with the second kick from bar 44 on.
        sc.add(t + 5 * BEAT / 2, 0.4, c.bass + 12, 0.25, INST_BASS);
        // Bells in eighths, an octave up from bar 44.
        static const int PATTERN[8] = {0, 2, 1, 3, 2, 1, 3, 2};
        // From bar 44 only the fourth and eighth bells of a bar rise by an octave.
        for (int s = 0; s < 8; ++s)
            sc.add(t + s * BEAT / 2, 0.3, c.arp[PATTERN[s]] + (bar >= 44 && s % 4 == 3 ? 12 : 0),
                   (s % 2 ? 0.26 : 0.34) * (last ? 0.6 : 1), INST_BELL, s % 2 ? 0.5 : -0.5);
        if (bar >= 44 && !last) {
            for (int s = 0; s < 8; ++s)
                sc.add(t + s * BEAT / 2, 0.05, 80, s % 2 ? 0.7 : 0.4, INST_SHAKER, 0.4);
            sc.add(t, 0.1, 36, 0.55, INST_KICK);
            sc.add(t + 2.5 * BEAT, 0.1, 36, 0.35, INST_KICK);
            if (bar >= 48)
                sc.add(t + 2 * BEAT, 0.1, 38, 0.35, INST_SNARE, -0.1);
        }
    }
    sc.add(44 * BAR, 1, 60, 0.5, INST_CRASH, 0.3);
    sc.add(48 * BAR, 1, 60, 0.6, INST_CRASH, -0.3);
    sc.melody(SKY_A, sizeof SKY_A / sizeof SKY_A[0], 44, 0, 0.8, INST_FLUTE, -0.1);
    sc.melody(SKY_B, sizeof SKY_B / sizeof SKY_B[0], 48, 0, 0.85, INST_FLUTE, -0.1);
    // The first phrase returns an octave lower as a quiet second voice under SKY_B.
    sc.melody(SKY_A, sizeof SKY_A / sizeof SKY_A[0], 48, -12, 0.3, INST_LEAD, 0.3);
}

// Times here are plain seconds, since 107 s is the middle of bar 53. The riser and snare roll
// bridge the second between the sky theme's last chord, ending at 106 s, and the final one.
void outro(Score& sc)
{
    // The swell into the white at 107 s, then D add9 under the credits.
    sc.add(104.5, 2.5, 64, 1.0, INST_RISER);
    for (int s = 0; s < 16; ++s)
        sc.add(105 + s * 0.125, 0.05, 38, 0.2 + 0.04 * s, INST_SNARE);
    sc.add(107, 0.2, 30, 1.0, INST_BOOM);
    sc.add(107, 1, 60, 0.9, INST_CRASH);
    const double chord[6] = {38, 45, 50, 57, 64, 66};
    for (int k = 0; k < 6; ++k) {
        sc.add(107, 4.0, chord[k], 0.55, INST_PAD, -0.5 + 0.2 * k);
        // Only the upper four voices are doubled by the choir, which enters 0.2 s late and ends
        // with the pad at 111 s.
        if (k >= 2)
            sc.add(107.2, 3.8, chord[k] + 12, 0.3, INST_CHOIR, 0.5 - 0.2 * k);
    }
    sc.add(107, 4.5, 26, 0.7, INST_DRONE);
    const double bells[] = {86, 81, 78, 74, 69, 66, 62};
    for (int k = 0; k < 7; ++k)
        sc.add(107.5 + 0.5 * k, 0.5, bells[k], 0.4 - 0.03 * k, INST_BELL, k % 2 ? 0.5 : -0.5);
}

}  // namespace

// Callers must not expect the notes sorted by time.
std::vector<Note> composeScore()
{
    Score sc;
    intro(sc);
    mainTheme(sc);
    bridge(sc);
    skyTheme(sc);
    outro(sc);
    return sc.notes;
}
