select 'typed at the prompt' as note from dual;
