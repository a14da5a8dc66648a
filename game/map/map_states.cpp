/*
 * Runs the map scene in phases: a state's OnEnable starts its work, and callbacks from popups,
 * timers, video or tweens carry it on. The intro waits for its broadcast and calls Next. The
 * interactive state shows alerts on a timer, opens the rescue tablet and loads the painting scene
 * from it. The return state finds the marker of Manager's saved character, plays the video, turns
 * the marker into its completed form and picks the next state. The completed state shows its icon
 * and hands back to the interactive one.
 */
#include "game/map/map_states.h"

#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/core/state_machine.h"
#include "engine/tween/tween.h"
#include "game/map/arrow_btns.h"
#include "game/map/detail/map_audio.h"
#include "game/map/map_manager.h"
#include "game/map/map_mover.h"
#include "game/map/rescue_alert.h"
#include "game/map/rescue_alert_button_bar.h"
#include "game/map/ui_news_popup.h"
#include "game/map/ui_rescue_popup.h"
#include "game/map/ui_video_player.h"
#include "game/shell/analytics_helper.h"
#include "game/shell/manager.h"
#include "game/shell/profile_manager.h"
#include "loading/loading_manager.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLogMapStateInteractive{"MapStateInteractive"};
static constexpr Engine::LogTag kLogMapStateReturnFromPainting{"MapStateReturnFromPainting"};

namespace MFN::Map {

namespace {
// Reaches the machine through the SceneState on the same object. Without that component the result
// is null, so callers check it before changing state.
Engine::SceneStateMachine* MachineOf(const Engine::Component* state) {
  auto* s = state->GetComponent<Engine::SceneState>();
  return s ? s->Machine() : nullptr;
}

bool AllRescuesDone() { return Profiles::ProfileManager::Instance()->ActiveProfile().HasCompletedAllRescues; }
}  // namespace

// ---- intro ------------------------------------------------------------------

void MapStateIntro::OnEnable() {
  UiNewsPopup* news = _panelNews.Get();
  if (!news) return;
  // Subscribed before Show, so the end of the broadcast can't be missed however short it is.
  _newsSubscription = news->Event_Complete.Subscribe([this] { OnNewsComplete(); });
  // None makes the popup use its intro headline and caption instead of a character's.
  news->Show(Globals::CHARACTERS::None, _introVO, _initialDelay);
}

void MapStateIntro::OnDisable() {
  if (UiNewsPopup* news = _panelNews.Get()) news->Event_Complete.Unsubscribe(_newsSubscription);
  _newsSubscription = 0;
}

void MapStateIntro::OnNewsComplete() {
  // The popup is reused for later alerts, so the subscription goes before anything else: a later
  // broadcast's end must not run FirstPlayComplete and Next again.
  if (UiNewsPopup* news = _panelNews.Get()) news->Event_Complete.Unsubscribe(_newsSubscription);
  _newsSubscription = 0;
  Manager::Instance()->FirstPlayComplete();
  Next();
}

// ---- interactive --------------------------------------------------------------

void MapStateInteractive::OnEnable() {
  MapManager* manager = _mapManager.Get();
  MFN_ERR_FAIL_COND(!manager, kLogMapStateInteractive, "OnEnable: no map manager is set.");
  if (UiRescuePopup* popup = _popupRescue.Get()) {
    auto paint = popup->Event_PaintTap.Subscribe([this](Globals::CHARACTERS c) { OnTabletPaintBtnTap(c); });
    auto hide = popup->Event_Hide.Subscribe([this] { OnTabletHide(); });
    // The undo step holds a Ref instead of the raw pointer. If the popup is destroyed before this
    // state is disabled, the step finds it gone and does nothing. The other undo steps below work
    // the same way.
    Engine::Ref<UiRescuePopup> ref(popup);
    _subscriptions.push_back([ref, paint, hide] {
      if (!ref) return;
      ref->Event_PaintTap.Unsubscribe(paint);
      ref->Event_Hide.Unsubscribe(hide);
    });
  }
  if (ArrowBtns* arrows = manager->ArrowBtns.Get()) {
    auto id = arrows->Event_MoveMap.Subscribe([this](Engine::Vector2 t) { OnArrowBtnsMoveMap(t); });
    Engine::Ref<ArrowBtns> ref(arrows);
    _subscriptions.push_back([ref, id] {
      if (ref) ref->Event_MoveMap.Unsubscribe(id);
    });
  }
  for (RescueAlert* alert : manager->AllRescueAlerts()) {
    auto id = alert->Event_Tap.Subscribe([this](RescueAlert* a, Globals::CHARACTERS c) { OnRescueAlertTap(a, c); });
    Engine::Ref<RescueAlert> ref(alert);
    _subscriptions.push_back([ref, id] {
      if (ref) ref->Event_Tap.Unsubscribe(id);
    });
  }
  for (RescueAlertButtonBarBtn* btn : manager->AlertBtns()) {
    auto id = btn->Event_Tap.Subscribe([this](Globals::CHARACTERS c) { OnUIAlertBtnTap(c); });
    Engine::Ref<RescueAlertButtonBarBtn> ref(btn);
    _subscriptions.push_back([ref, id] {
      if (ref) ref->Event_Tap.Unsubscribe(id);
    });
  }
  // With no alert left the cycle isn't started at all. The arrows and the bar are enabled either
  // way, so the map stays usable once the rescues have run out.
  if (!manager->AvailableRescueAlerts().empty()) StartCoroutine(FirstAlert());
  if (ArrowBtns* arrows = manager->ArrowBtns.Get()) arrows->EnableBtns();
  if (RescueAlertButtonBar* bar = _rescueAlertBar.Get()) bar->EnableBtns();
}

void MapStateInteractive::OnDisable() {
  Unsubscribe();
  _rescueAlertTimer = {};  // deactivation has stopped the routines
}

void MapStateInteractive::Unsubscribe() {
  // The list is emptied before any step runs, so each subscription is undone once even if a step
  // led back here, and the next activation starts with an empty list.
  auto undo = std::move(_subscriptions);
  _subscriptions.clear();
  for (auto& u : undo) u();
}

// Shows the first alert after its own delay and then hands over to the repeating timer. With
// _firstDelay 5 and _rescueDelay 20, and no tablet opened, alerts appear 5, 25 and 45 seconds
// after the state is enabled.
Engine::Routine MapStateInteractive::FirstAlert() {
  co_await Engine::WaitForSeconds{_firstDelay};
  ShowRescueAlert();
  _rescueAlertTimer = StartCoroutine(RescueAlertTimer());
}

Engine::Routine MapStateInteractive::RescueAlertTimer() {
  for (;;) {
    MapManager* manager = _mapManager.Get();
    // Checked before the wait, so the routine ends right after the last alert instead of sitting
    // through one more delay. The manager is fetched anew on each pass because the wait may
    // outlast it.
    if (!manager || manager->AvailableRescueAlerts().empty()) {
      Engine::Log::Info("No more rescue alerts.");
      co_return;
    }
    co_await Engine::WaitForSeconds{_rescueDelay};
    ShowRescueAlert();
  }
}

bool MapStateInteractive::ShowRescueAlert() {
  MapManager* manager = _mapManager.Get();
  // Two timers may run at once (a popup closed during the first delay); the
  // one that comes second to the last alert finds none and shows nothing.
  RescueAlert* alert = manager ? manager->GetRescueAlert() : nullptr;
  if (!alert) return true;
  // One alert is presented in four places: the marker appears, the map moves to it, its bar button
  // lights up and the news panel reports it. The mover, bar and panel are optional, and a missing
  // one doesn't hold back the others.
  alert->Show();
  if (MapMover* mover = manager->MapMover.Get())
    mover->MoveAutomaticallyToRescueLocation(alert->GetTransform()->Position(), false);
  if (RescueAlertButtonBar* bar = _rescueAlertBar.Get()) bar->ShowCharacterBtnActive(alert->Character(), false);
  if (UiNewsPopup* news = _popupNews.Get())
    news->Show(alert->Character(), manager->GetRescueAlertVO(alert->Character()), 0.5f);
  return true;
}

void MapStateInteractive::ShowTablet(Globals::CHARACTERS character) {
  // The repeating timer rests while the tablet is open, so that it doesn't move the map or start a
  // broadcast behind it. OnTabletHide starts a new one with the full delay: if 15 of 20 seconds
  // had passed, the wait begins again at 20.
  if (_rescueAlertTimer) StopCoroutine(_rescueAlertTimer);
  _rescueAlertTimer = {};
  if (UiRescuePopup* popup = _popupRescue.Get()) popup->Show(character);
}

void MapStateInteractive::OnRescueAlertTap(RescueAlert*, Globals::CHARACTERS character) {
  ShowTablet(character);
  // The two flags tell the sources apart: true, false is a tap on the map marker, while
  // OnUIAlertBtnTap sends false, true for the bar button.
  AnalyticsHelper::LogAlert(character, true, false, AllRescuesDone());
}

void MapStateInteractive::OnUIAlertBtnTap(Globals::CHARACTERS character) {
  ShowTablet(character);
  AnalyticsHelper::LogAlert(character, false, true, AllRescuesDone());
}

void MapStateInteractive::OnTabletHide() { _rescueAlertTimer = StartCoroutine(RescueAlertTimer()); }

void MapStateInteractive::OnTabletPaintBtnTap(Globals::CHARACTERS character) {
  // Set before the load is requested, so the choice is in place by the time the painting scene
  // starts.
  Manager::Instance()->SetCharacter(character);
  auto op = Engine::SceneManager::LoadSceneAsync(Globals::Name(Globals::SCENE_NAMES::s04_Painting));
  if (op) Fernhall::Loading::LoadingManager::Instance()->Show(op);
}

void MapStateInteractive::OnArrowBtnsMoveMap(Engine::Vector2 translation) {
  if (MapManager* manager = _mapManager.Get())
    if (MapMover* mover = manager->MapMover.Get()) mover->MoveMapViaButtons(translation);
}

// ---- return from painting -----------------------------------------------------

void MapStateReturnFromPainting::OnEnable() {
  Manager* manager = Manager::Instance();
  const Globals::CHARACTERS saved = manager->SavedCharacter();
  Engine::Log::Info(">>>> RETURNING FROM PAINTING!!! Saved CHARADCTER = " + Globals::Name(saved));
  MapManager* map = _mapManager.Get();
  RescueAlert* alert = nullptr;
  // The first marker with the saved character wins. Without a map manager the search is skipped
  // and alert stays null.
  if (map)
    for (RescueAlert* a : map->AllRescueAlerts())
      if (a->Character() == saved) {
        alert = a;
        break;
      }
  _rescueAlert = alert;
  // An alert can only have been found through the map manager, so this one check also covers the
  // uses of map below.
  MFN_ERR_FAIL_COND(!alert, kLogMapStateReturnFromPainting,
                    "Did not find character: SAvedCharacter=" + Globals::Name(saved));
  alert->ShowStatic();
  if (RescueAlertButtonBar* bar = _rescueAlertBar.Get()) bar->ShowCharacterBtnActive(saved, false);
  if (MapMover* mover = map->MapMover.Get())
    mover->MoveAutomaticallyToRescueLocation(alert->GetTransform()->Position(), true);
  if (UIVideoPlayer* video = _videoPlayer.Get()) {
    video->GetGameObject()->SetActive(true);
    // The player's object is switched on first, and the subscription is made before Show so that
    // the end of the video is sure to be heard.
    _videoSubscription = video->Event_VideoFinished.Subscribe([this] { OnVideoComplete(); });
    video->Show(alert->Character(), _videoPanelDelay);
  }
  // Clears the saved character once its return has been handled. The work above uses the copy in
  // saved and the alert found with it.
  manager->ResetSavedCharacter();
}

void MapStateReturnFromPainting::OnDisable() { Unsubscribe(); }

// Called both when the video ends and when the state is disabled, so leaving early also drops the
// callback.
void MapStateReturnFromPainting::Unsubscribe() {
  if (UIVideoPlayer* video = _videoPlayer.Get()) video->Event_VideoFinished.Unsubscribe(_videoSubscription);
  _videoSubscription = 0;
}

void MapStateReturnFromPainting::OnVideoComplete() {
  if (UIVideoPlayer* video = _videoPlayer.Get()) video->GetGameObject()->SetActive(false);
  Unsubscribe();
  // Both delays count from the end of the video. With _iconChangeDelay 1 and _changeStateDelay 3,
  // the marker shrinks from 1 to 1.3 seconds, grows back until 1.7, and the state changes at 3. A
  // _changeStateDelay that is too short would cut into the marker's change.
  if (RescueAlert* alert = _rescueAlert.Get()) alert->ShowPaintingCompleted(_iconChangeDelay);
  StartCoroutine(ChangeStateAfterDelay());
}

Engine::Routine MapStateReturnFromPainting::ChangeStateAfterDelay() {
  co_await Engine::WaitForSeconds{_changeStateDelay};
  // Looked up after the wait, since either may have gone in the meantime; without both, no state
  // change is made.
  MapManager* map = _mapManager.Get();
  Engine::SceneStateMachine* machine = MachineOf(this);
  if (!map || !machine) co_return;
  machine->ChangeState(map->HasPlayerJustCompletedTheGame() ? _stateCompleted.Get() : _stateInteractive.Get());
}

// ---- completed ----------------------------------------------------------------

void MapStateConpleted::Awake() {
  BaseState::Awake();
  // Starts at zero so that the tween in OnEnable has something to grow from.
  if (Engine::GameObject* icon = _icon.Get()) icon->GetTransform()->SetLocalScale({0, 0, 0});
}

void MapStateConpleted::OnEnable() {
  detail::PlaySfx(_sfx);
  detail::PlayVo(_vo);
  // With _music unset, the music already playing is left alone.
  if (auto* audio = FernHall::Audio::AudioManager::Instance(); audio && _music.IsSet()) audio->PlayMusic(_music);
  if (Engine::GameObject* icon = _icon.Get()) {
    icon->SetActive(true);
    Engine::Ref<MapStateConpleted> self(this);
    // The end of this 0.4 second tween is what returns the player to the interactive map. The
    // callback holds a Ref because the tween may outlast this component.
    Engine::Tween::Scale(icon, {_targetScale, _targetScale, 1}, 0.4f)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete([self] {
          if (!self) return;
          if (Engine::SceneStateMachine* machine = MachineOf(self.Get()))
            machine->ChangeState(self->_stateInteractive.Get());
        });
  }
  AnalyticsHelper::LogAllComplete();
}

}  // namespace MFN::Map
