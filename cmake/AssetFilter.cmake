# Files under assets/ that are not embedded: hidden files, notes and scripts.
# Shared by the build rule and the generator so both see the same list.
set(TOLVO_ASSET_SKIP "/\\.|README|\\.(py|md|poly|tsv)$")
