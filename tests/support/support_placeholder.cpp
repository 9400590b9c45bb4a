// Keeps corvana_test_support linkable until its first helper exists.
