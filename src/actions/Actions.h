// The actions an event can run. Each reads its parameters and its loc flag from its compiled call, and acts on the
// objects its parameter 0 names: with the loc flag set,
// the selection's members that bear the name (in order, repetitions kept), otherwise every live object of
// that name. The name tables (events/EventTables.h) reach them through the family tables declared last.
#pragma once

#include <string>
#include <vector>

#include "events/EventTables.h"

class SceneIG;
class View;
class Window;

// Objects: position, plan, animation, visibility, opacity, creation, deletion, duplication.
void ActMettreX(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActMettreY(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActChangePlan(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActChangeAnimation(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActChangeDirection(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActChangeSprite(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActCacheObjet(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActMontreObjet(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActModOpacityObjet(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
// Appends a copy of the first definition of that name (none: nothing happens) and its index to the selection.
void ActCreate(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
// Removes the designated objects, keeping the selection's indices pointing at the same objects.
void ActDelete(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
// Appends one copy of each designated object and its index to the selection.
void ActDuplicate(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);

// Movement.
void AddForceXY(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void AddForceAL(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void AddForceVers(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActRebondir(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActEcarter(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);

// Sounds and musics. ActPlaySound stores the seconds it spent loading in *timeCorrection.
void ActPlaySound(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call, float* timeCorrection);
void ActPlayMusic(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActPlaySoundCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActStopSoundCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActPauseSoundCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActRePlaySoundCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActPlayMusicCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActStopMusicCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActPauseMusicCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActRePlayMusicCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);

// Camera: follows the named object while it stays within the limits.
void ActFixCamera(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call, View* view);

// Mouse cursor.
void ActCentreSouris(Window* window, SceneIG* scene);
void ActCentreSourisX(Window* window, SceneIG* scene);
void ActCentreSourisY(Window* window, SceneIG* scene);
void ActCacheSouris(Window* window);
void ActMontreSouris(Window* window);

// Timers, variables, texts.
void ActResetTimer(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActModVarScene(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActModVarObjet(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);
void ActEcrireTexte(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call);

// Each family's name table, merged by AllActionTables.
ActionTable ObjetActionTable();
ActionTable PositionActionTable();
ActionTable PlansActionTable();
ActionTable VisibiliteActionTable();
ActionTable ADSActionTable();
ActionTable MoveActionTable();
ActionTable MusicActionTable();
ActionTable SceneActionTable();
ActionTable CameraActionTable();
ActionTable SourisActionTable();
ActionTable TimeActionTable();
ActionTable VariablesActionTable();
ActionTable TexteActionTable();
