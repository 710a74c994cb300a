# Installs the settings file beside the program without losing what the user
# set. Bin/quarn-ctb.ini.padrao keeps the default of the last install:
# - no settings file: the default is installed;
# - the file is that last default (never changed by the user): the new default
#   replaces it;
# - the user changed it: it stays, and the new default is left beside it.
# Run by "cmake --install" with QUARN_INI_PADRAO set to the default file.
set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/Bin")
set(ini "${bin}/quarn-ctb.ini")
set(anterior "${bin}/quarn-ctb.ini.padrao")
file(MAKE_DIRECTORY "${bin}")

function(quarn_copia origem destino)
  file(COPY_FILE "${origem}" "${destino}")
  # it holds passwords: for its owner only
  file(CHMOD "${destino}" PERMISSIONS OWNER_READ OWNER_WRITE)
endfunction()

function(quarn_iguais a b saida)
  set(${saida} FALSE PARENT_SCOPE)
  if(EXISTS "${a}" AND EXISTS "${b}")
    file(SHA256 "${a}" ha)
    file(SHA256 "${b}" hb)
    if(ha STREQUAL hb)
      set(${saida} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

quarn_iguais("${ini}" "${QUARN_INI_PADRAO}" igual_ao_novo)
quarn_iguais("${ini}" "${anterior}" igual_ao_anterior)
if(NOT EXISTS "${ini}" OR (igual_ao_anterior AND NOT igual_ao_novo))
  message(STATUS "Installing: ${ini}")
  quarn_copia("${QUARN_INI_PADRAO}" "${ini}")
elseif(NOT igual_ao_novo)
  message(STATUS "Kept (changed by the user): ${ini}")
  message(STATUS "The default settings are in ${anterior}")
endif()
quarn_copia("${QUARN_INI_PADRAO}" "${anterior}")
