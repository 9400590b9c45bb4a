// Keeps corvana_ui linkable until its first screen exists.
