// Forwarders to the ambience and the voice player; until those exist the
// game runs with neither.
#include "shell/app/ShellSounds.h"

CAmbientSound* SoundSeam_MakeAmbient(CSoundManager*) { return nullptr; }
void SoundSeam_FreeAmbient(CAmbientSound*) {}
typedb::IAmbientSoundSink* SoundSeam_AmbientSink(CAmbientSound*) { return nullptr; }
void SoundSeam_SetAmbientVolume(CAmbientSound*, int) {}
CVoicePlayer* SoundSeam_MakeVoices(CSoundManager*) { return nullptr; }
void SoundSeam_FreeVoices(CVoicePlayer*) {}
void SoundSeam_SetVoiceVolume(CVoicePlayer*, int) {}
