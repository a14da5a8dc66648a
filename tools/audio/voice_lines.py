"""Every spoken line of the game, one per line of LINES: (clip name, text).

Adding a voice line is one line here; `tools/audio/make_audio.py` (or
`tools/audio/make_voice.py` for the voice alone) then writes the clip
content/audio/clips/<name>.ogg, a voice-over config content/audio/configs/<name>.json
and its catalog entry "Audio/<name>"; the text itself goes into
content/audio/voice_lines.json, where the game reads captions. Lines that
share one config are listed in GROUPS.
"""

LINES = [
    # Title screen: the welcome, and what the play button says (no praise yet).
    ("vo_welcome", "Hello, and welcome to Marrowfen! Our friends need your help. Tap the big green button to start!"),
    ("vo_lets_go", "Here we go! Let's find our friends on the map."),
    # The map's first visit: the news introduces the game.
    ("vo_news_hello", "Hello, this is the Marrowfen news!"),
    ("vo_news_first", "Seven friends are in trouble all over town. When an alert flashes on the map, tap it to help!"),
    # Every rescue broadcast: a start, the friend's own news (the story of their
    # picture), an end.
    ("vo_news_start", "Breaking news!"),
    ("vo_news_Colonel_Wemby", "Colonel Wemby needs help with a rescue at sea!"),
    ("vo_news_Dusk", "Dusk is stuck in the fog!"),
    ("vo_news_Nib", "Nib's egg has rolled out of the nest!"),
    ("vo_news_Quibble", "Quibble's rainbow has lost all its colours!"),
    ("vo_news_Rumble", "Rumble's balloon is flying away!"),
    ("vo_news_Tansy", "Tansy's flowers are thirsty and drooping!"),
    ("vo_news_Zephyr", "Zephyr's kite has run away over the hills!"),
    ("vo_news_end", "Tap the alert to help!"),
    # Painting: what to do, and praise once a picture is made.
    ("vo_paint_instructions", "Pick a colour, then paint the picture. When you're happy, tap the camera!"),
    ("vo_praise_1", "Well done! What a beautiful picture!"),
    ("vo_praise_2", "Wow, amazing colours!"),
    ("vo_praise_3", "Fantastic painting!"),
    # The capture's countdown, one word a step (the beep comes before each),
    # and what the card says when the picture could not be kept.
    ("vo_count_3", "Three!"),
    ("vo_count_2", "Two!"),
    ("vo_count_1", "One!"),
    ("vo_not_kept", "Oh dear, we could not keep your picture this time. Your painting is still here!"),
    # The fresh-page button, tapped instead of held.
    ("vo_hold_me", "Hold me down to start a fresh page!"),
    # Painting: each tool says its name when it is picked, and the region
    # switch what painting will do after the tap.
    ("vo_tool_marker", "The marker!"),
    ("vo_tool_crayon", "The crayon!"),
    ("vo_tool_sparkle", "Sparkles!"),
    ("vo_tool_bucket", "The paint bucket! Tap a space to fill it."),
    ("vo_tool_eraser", "The eraser!"),
    ("vo_tool_sticker", "Stickers!"),
    ("vo_regions_off", "Paint anywhere you like!"),
    ("vo_regions_on", "Paint inside the lines!"),
    # The sticker tray: what to do as it opens, and each sticker's name when it is picked.
    ("vo_sticker_tray", "Pick a sticker, then tap your picture to stick it on!"),
    ("vo_sticker_cat", "A cat!"),
    ("vo_sticker_dog", "A dog!"),
    ("vo_sticker_bunny", "A bunny!"),
    ("vo_sticker_bear", "A teddy bear!"),
    ("vo_sticker_duck", "A duck!"),
    ("vo_sticker_fish", "A fish!"),
    ("vo_sticker_star_gold", "A golden star!"),
    ("vo_sticker_star_pink", "A pink star!"),
    ("vo_sticker_shooting_star", "A shooting star!"),
    ("vo_sticker_heart_red", "A red heart!"),
    ("vo_sticker_heart_pink", "A pink heart!"),
    ("vo_sticker_hearts_two", "Two hearts!"),
    ("vo_sticker_car", "A car!"),
    ("vo_sticker_bus", "A bus!"),
    ("vo_sticker_train", "A train!"),
    ("vo_sticker_boat", "A boat!"),
    ("vo_sticker_plane", "An aeroplane!"),
    ("vo_sticker_rocket", "A rocket!"),
    ("vo_sticker_apple", "An apple!"),
    ("vo_sticker_banana", "A banana!"),
    ("vo_sticker_strawberry", "A strawberry!"),
    ("vo_sticker_ice_cream", "An ice cream!"),
    ("vo_sticker_cupcake", "A cupcake!"),
    ("vo_sticker_pizza", "A slice of pizza!"),
    # The colouring book's and My pictures' titles, said as they open.
    ("vo_title_book", "Pick a picture to colour!"),
    ("vo_title_pictures", "My pictures!"),
    # My pictures: the replay button, as a replay of the picture begins.
    ("vo_replay", "Let's watch how you painted it!"),
    # Back on the map after a rescue, and when everyone is safe.
    ("vo_rescued", "Hooray! You did it!"),
    ("vo_all_rescued", "You rescued all of our friends! You are a superstar!"),
]

# Configs that hold several of the lines above, played one at a time (in turn,
# or at random): name -> settings of the config.
GROUPS = {
    # Praise after a capture; it is not cut short by another line.
    "vo_praise": {"clips": ["vo_praise_1", "vo_praise_2", "vo_praise_3"], "random": True, "cannot_override": True},
}
