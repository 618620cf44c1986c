# Run by CPack before it packs: every package of one commit gets the same
# file times, so that two builds of it give the same bytes. The time is
# SOURCE_DATE_EPOCH when it is set, else the time of the last commit.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(TQ_GIT git)
  if(TQ_GIT)
    execute_process(COMMAND ${TQ_GIT} -C "${TQ_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND epoch MATCHES "^[0-9]+$")
      # The .deb generator reads it from the environment.
      set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    endif()
  endif()
endif()
