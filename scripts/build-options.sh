# The options of the full build, shared by scripts/test.sh and scripts/run.sh
# (sourced): the same options in the same build folder mean one build for
# both commands.
TARVO_FULL_OPTIONS=(-DTARVO_WERROR=ON)
