# Run by CPack between staging the files and packing them: every staged file
# and folder takes the time SOURCE_DATE_EPOCH (the zip keeps file times).
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_TEMPORARY_DIRECTORY)
  execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not set the package's file times")
  endif()
endif()
