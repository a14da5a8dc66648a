// JavaScript the program links (emcc --js-library). SDL's browser sound
// calls autoResumeAudioContext and dynCall from its inline JavaScript,
// where the linker does not see them: this function, called by the web
// runner before the sound opens, brings them in.
mergeInto(LibraryManager.library, {
  marrowfen_sdl_sound_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  marrowfen_sdl_sound_deps: function() {},
});
