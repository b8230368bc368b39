// The actions an event can run. Each reads its parameter texts and its loc flag from the live scene's event
// `eventIndex`, action `actionIndex`, and acts on the objects its parameter 0 names: with the loc flag set,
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
void ActMettreX(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActMettreY(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActChangePlan(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActChangeAnimation(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActChangeDirection(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActChangeSprite(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActCacheObjet(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActMontreObjet(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActModOpacityObjet(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
// Appends a copy of the first definition of that name (none: nothing happens) and its index to the selection.
void ActCreate(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
// Removes the designated objects, keeping the selection's indices pointing at the same objects.
void ActDelete(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
// Appends one copy of each designated object and its index to the selection.
void ActDuplicate(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);

// Movement.
void AddForceXY(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void AddForceAL(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void AddForceVers(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActRebondir(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActEcarter(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);

// Sounds and musics. ActPlaySound stores the seconds it spent loading in *timeCorrection.
void ActPlaySound(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex, float* timeCorrection);
void ActPlayMusic(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActPlaySoundCanal(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActStopSoundCanal(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActPauseSoundCanal(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActRePlaySoundCanal(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActPlayMusicCanal(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActStopMusicCanal(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActPauseMusicCanal(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActRePlayMusicCanal(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);

// Scene: the name of the scene to go to, as written (the event engine looks it up).
std::string ActScene(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);

// Camera: follows the named object while it stays within the limits.
void ActFixCamera(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex, View* view);

// Mouse cursor.
void ActCentreSouris(Window* window, SceneIG* scene);
void ActCentreSourisX(Window* window, SceneIG* scene);
void ActCentreSourisY(Window* window, SceneIG* scene);
void ActCacheSouris(Window* window);
void ActMontreSouris(Window* window);

// Timers, variables, texts.
void ActResetTimer(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActModVarScene(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActModVarObjet(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);
void ActEcrireTexte(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex);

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
