// Keeps corvana_service linkable until its first source exists.
